#pragma once
// The popup after the day's ranking reward came in: the rank it was paid for, the gems
// and honor points it paid and the honor points now held. Shown and hidden by activation.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UICom_Popup_StageRankingReward_Result : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Account/Com_Popup_StageRankingReward_Result";

    void Show(int32_t lastRanking, int32_t myRanking, int64_t rewardGem, int64_t rewardHonor);
    void OnBtnClose();

    engine::Ref<engine::Text> _textHonorPoint;
    engine::Ref<engine::Text> _textRank;
    engine::Ref<engine::Text> _textRewardGem;
    engine::Ref<engine::Text> _textRewardHonorTitle;
    engine::Ref<engine::Text> _textRewardHonor;
    engine::Ref<engine::RectTransform> _rtRewardHonorTitle;
    engine::Ref<engine::RectTransform> _rtRewardHonorIcon;
    engine::Ref<engine::RectTransform> _rtRewardHonor;

protected:
    void Awake() override;
};
