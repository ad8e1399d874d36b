#pragma once
// The hub's rule tab: three pages (the game, the battle and the bonus), one shown at a
// time with its button pressed. The battle page scrolls a body sized to its text.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UICom_PVP_KnockoutStage_Rule : public engine::Component {
public:
    static constexpr int32_t kTextBattle1 = 99102051;
    static constexpr int32_t kTextBattle2 = 99102052;
    static constexpr float kBattleBodyMargin = 20.0f;

    static void Build(engine::SceneObject* tab);

    void OnClick_Show_GameInfo();
    void OnClick_Show_BattleInfo();
    void OnClick_Show_BonusInfo();
    void HideMenuAndItems();

    engine::Ref<engine::SceneObject> _go_game, _go_battle, _go_bonus;
    engine::Ref<engine::SceneObject> _go_game_on, _go_battle_on, _go_bonus_on;
    engine::Ref<engine::Text> _text_Go_Battle;
    engine::Ref<engine::RectTransform> _rect_Go_Battle;

protected:
    void Awake() override;

private:
    void ShowPage(const engine::Ref<engine::SceneObject>& page, const engine::Ref<engine::SceneObject>& on);
};
