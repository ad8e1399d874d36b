#pragma once
// What the time away earned: how long, the gold, the stages passed and the offline
// boost, brought in line by line on real time with the guide's greeting.
#include <cstdint>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

class UIPanel_OfflinePlay : public UIPanel_Base {
public:
    static constexpr int32_t kTextStageBuff = 99101552;
    static constexpr int32_t kTextBalloonFirst = 99101553;
    static constexpr int32_t kBalloonCount = 3;

    bool Show() override;
    void Init(double passedTime, int32_t stage_1, int32_t stage_2, int64_t addGold,
              bool isShowNoticeNewWeapon);
    void OnBtnClose();

    engine::Ref<engine::CanvasGroup> _csTitle, _csPassedTime, _csRewardGold, _csPassedStage, _csBalloon,
        _csBtn;
    engine::Ref<engine::RectTransform> _rtTitle, _rtPassedTime, _rtRewardGold, _rtPassedStage, _rtBalloon,
        _rtNpc;
    engine::Ref<engine::Text> _textPassedTime, _textRewardGold, _textPassedStage, _textStageBuff,
        _textBalloon;
    bool _isShowNoticeNewWeapon = false;

protected:
    void Awake() override;
};
