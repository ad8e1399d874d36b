#pragma once
// The world map's accumulated-stage reward: a tab that expands into the next reward of
// the ladder with its progress and the claim button. It redraws whenever the count of
// advanced stages changes and starts collapsed every time the map opens.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "tables/_115_worldmap_stage_reward.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

class GameData;

class UICom_WorldMap_AccumReward : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/WorldMap/Com_AccumReward";

    void Refresh();
    void OnBtnShow();
    void OnBtnHide();
    void OnBtnReward();
    void PlayNewIconAnim();

    // Credits a paid reward row's amount by its type. False for a type nothing here can
    // credit; such a row is claimed all the same, and logged.
    static bool Credit(Table_Enums::EItemType type, int64_t amount);
    static bool IsCreditable(Table_Enums::EItemType type);
    // The bar's fill for A advanced stages between the previous row's condition and this one's.
    static float Progress(int64_t accum, int64_t previousCondition, int64_t condition);

    engine::Ref<engine::SceneObject> _gbjHide;
    engine::Ref<engine::RectTransform> _rtHide;
    engine::Ref<engine::SceneObject> _gbjShow;
    engine::Ref<engine::RectTransform> _rtShow;
    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textNum;
    engine::Ref<engine::Slider> _sliderProgress;
    engine::Ref<engine::Text> _textProgress;
    std::vector<engine::Ref<engine::SceneObject>> _gbjNews;
    std::vector<engine::Ref<engine::RectTransform>> _rtNews;
    engine::Ref<engine::SceneObject> _gbjBtnReward;
    engine::Ref<engine::SceneObject> _gbjBtnReward_Disabled;
    engine::Vec2 _posHide{};
    engine::Vec2 _posShow{};
    GameData* _gameData = nullptr;
    const _115_worldmap_stage_reward::Values* _tableInfo = nullptr;
    int64_t _stageAccum = -1;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetIcon(Table_Enums::EItemType type);
    // Credits the paid row, raises the id and shows what came in.
    static void CreditClaimed();

    bool _isClaiming = false;
};
