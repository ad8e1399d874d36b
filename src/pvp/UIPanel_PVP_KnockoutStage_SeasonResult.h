#pragma once
// One finished week of the tournament: the rank with its top percentage and the gems and
// honour points of its tier. The server grants them by mail; the popup only shows them.
#include <cstdint>

#include "ui/UIPanel_Base.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine
class KnockoutStageRankLastWeek;

class UIPanel_PVP_KnockoutStage_SeasonResult : public UIPanel_Base {
public:
    static constexpr int32_t kTextRank = 99102089;
    static constexpr int32_t kTierCount = 11;
    static constexpr int32_t kGemKey = 1011084;    // + tier
    static constexpr int32_t kHonorKey = 1011095;  // + tier
    static constexpr const char* kSeasonState = "Season";

    // The top percentage of a place, in single precision and within 0..100; 100 without entrants.
    static float Percent(int32_t rank, int32_t playerCount);
    // 0 for rank 1, 1 for 2..5, 2 for 6..20, then 3..9 for the top 5, 10, 30, 50, 70, 80
    // and 90 per cent, 10 for the rest.
    static int32_t RewardTier(int32_t rank, int32_t playerCount);

    void Show_Season(const KnockoutStageRankLastWeek& reward);
    void OnBtnCancel(bool isSound);
    bool HideByBackButton() override;

    engine::Ref<engine::SceneObject> _container;
    engine::Ref<engine::SceneObject> _season_gbj, _season_trans;
    engine::Ref<engine::Animator> _season_anim;
    engine::Ref<engine::Text> _text_rank, _text_reward_gem, _text_reward_honor;

protected:
    void Awake() override;
};
