#pragma once
// What the finished day's mine ranking paid: the rank, the gems and honor points, and
// the honor points now held. Shown and hidden by activation.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}  // namespace engine

class UICom_Popup_MineRankingReward_Result : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Mine/Com_Popup_MineRankingReward_Result";
    static constexpr int32_t kTextRank = 99101535;

    void Show(int32_t lastRanking, int32_t myRanking, int64_t rewardGem, int64_t rewardHonor);
    void OnBtnClose();

    engine::Ref<engine::Text> _textHonorPoint, _textRank, _textRewardGem, _textRewardHonor;

protected:
    void Awake() override;
};
