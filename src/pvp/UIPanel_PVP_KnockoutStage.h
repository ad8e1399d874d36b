#pragma once
// The tournament's home inside the player-versus-player mode: the make-stage view while
// the player has no tournament, the current-stage view while one runs, and beside them
// the bracket overview and the ranking, reward and rule tabs, exactly one shown at a time.
// Every refresh asks the server for last week's results and shows each one handed out.
#include <optional>
#include <vector>

#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

class KnockoutStageRankLastWeek;
class UICom_PVP_KnockoutStage_CurrentStage;
class UICom_PVP_KnockoutStage_MakeStage;
class UICom_PVP_KnockoutStage_Overview;
namespace engine {
class ScrollRect;
}  // namespace engine

class UIPanel_PVP_KnockoutStage : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void Refresh();
    void ShowMakeGame();
    void ShowCurrentStage();
    void ShowWeeklyRewards(bool ret, const std::optional<std::vector<KnockoutStageRankLastWeek>>& rewards);
    void HideAllPanel();
    void OnClick_Show_Overview();
    void OnClick_ShowRank();
    void OnClick_ShowReward();
    void OnClick_ShowRules();
    void OnClick_Hide_Overview();
    void OnClick_HideRank();
    void OnClick_HideReward();
    void OnClick_HideRules();
    void OnBtnCancel(bool isSound);

    // The one view shown now: "MakeStage", "CurrentStage", "Overview", "RankTab",
    // "RewardTab", "RuleTab", or empty.
    std::vector<std::string> ShownViews() const;

    engine::Ref<engine::ScrollRect> _scroll;
    engine::Ref<engine::SceneObject> _go_rank, _go_reward, _go_rules, _go_overview;
    engine::Ref<UICom_PVP_KnockoutStage_MakeStage> _makeStage;
    engine::Ref<UICom_PVP_KnockoutStage_CurrentStage> _currentStage;
    engine::Ref<UICom_PVP_KnockoutStage_Overview> _overview;

protected:
    void Awake() override;

private:
    void ToggleTab(const engine::Ref<engine::SceneObject>& tab);
    engine::Routine CoShowWeeklyRewards(std::vector<KnockoutStageRankLastWeek> rewards);
};
