#pragma once
// A stand-in for the in-maze screen until the maze run is built: its entry view holds three
// reward cards to choose from; no run starts, and without a background of its own it
// covers nothing but its buttons.
#include <cstdint>
#include <vector>

#include "ui/UIPanel_Base.h"

// What the run's entry does until the run is built: the world map and the list give way
// to the in-maze screen.
void ShowMazeStageStandIn();

class UIPanel_Maze_Stage : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    // The first reward card whose selected mark is on; -1 when none is.
    int32_t GetSelectedRewardIndex() const;
    // The stage-entry view is on screen.
    bool IsShowEnter() const;
    // Selects card `index` alone.
    void OnBtnReward(int32_t index);
    // Back to the world map and the list.
    void OnBtnExit();

    static constexpr int32_t kRewardCount = 3;
    engine::Ref<engine::SceneObject> _gbjEnter;
    std::vector<engine::Ref<engine::SceneObject>> _gbjSelected;

protected:
    void Awake() override;
};
