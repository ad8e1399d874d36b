#pragma once
// The currency counter of the screens: one asset kind, kept up to date every slow
// update, with a rising "+amount" when it grows and a pulse of its icon on every
// change. A template gives its pieces through the constructor, since the counter
// reads them as it is created.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/EAssetType.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Text;
}  // namespace engine

class GameData;
class InfinityData;

class UICom_UserAsset : public engine::Component {
public:
    struct Setup {
        EAssetType type = EAssetType::None;
        engine::Text* text = nullptr;
        // Optional: the pulsing icon.
        engine::SceneObject* icon = nullptr;
        // Optional: the rising text, with a maker of further copies of it under the
        // given parent (objects cannot be cloned, so copies are built again).
        engine::Text* changeTextSource = nullptr;
        std::function<engine::Text*(engine::SceneObject* parent)> makeChangeText;
    };

    // Which pieces the built counter has.
    struct Parts {
        bool icon = true;
        bool changeText = true;
    };

    explicit UICom_UserAsset(Setup setup);

    // A counter for screen templates: a 240 x 56 object at `pos` holding an "Icon" of
    // the kind, the amount "Text" and a hidden "ChangeText" above it.
    static UICom_UserAsset* Build(engine::SceneObject* parent, const std::string& name, EAssetType type,
                                  engine::Vec2 pos, Parts parts);
    static UICom_UserAsset* Build(engine::SceneObject* parent, const std::string& name, EAssetType type,
                                  engine::Vec2 pos = {}) {
        return Build(parent, name, type, pos, Parts{});
    }

    // Reads the amount and refreshes the view; a rise shows a change text only
    // when `isViewChanged`.
    void UpdateAsset(bool isViewChanged);
    // A change text not in use, a new copy when all are rising, none without a source.
    engine::Text* GetChangeText();

    // The amount shown for a kind; 0 for kinds without a source.
    static int64_t GetAmount(EAssetType type);
    // The soul dropped in this run with the equip, boost and total-soul bonuses.
    static int64_t GetDropedSoulWithBonus();
    // The same from its inputs: the rates are those of the weapons and the boosts.
    static int64_t DropedSoulWithBonus(int64_t dropped, int64_t totalSoul, float equipSoulBonusRate,
                                       float boostSoulBonusRate);

    engine::Ref<engine::Text> _changeTextSource;
    engine::Ref<engine::SceneObject> _icon;
    engine::Ref<engine::Text> _text;
    EAssetType _type = EAssetType::None;
    engine::Ref<engine::SceneObject> _trans;
    std::vector<engine::Ref<engine::Text>> _changeTexts;
    GameData* _gameData = nullptr;
    InfinityData* _infinityData = nullptr;
    int64_t _value = 0;
    engine::Vec2 _changeTextPos{};

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine SlowRefresh();
    void ShowChange(int64_t difference);
    void Pulse();

    std::function<engine::Text*(engine::SceneObject* parent)> _makeChangeText;
    engine::RoutineHandle _refresh;
};
