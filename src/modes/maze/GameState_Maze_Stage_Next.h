#pragma once
// The wait between stages: the entry view of the item's current stage, faded in, until the
// player enters, sweeps, retreats, exits or takes the mission shortcut.
#include <cstdint>
#include <memory>

#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class MazeData;
class MazeItemInfo;
class Monster;
class UIPanel_Main;
class UIPanel_WeaponGenerator;
class UIPanel_Maze_Stage;

class GameState_Maze_Stage_Next : public FSMState<EGameState> {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnBtnEnterMazeStage();
    void OnBtnRetreatMazeStage();
    void OnBtnExitMaze();
    void OnBtnMazeSweep();
    void OnBtnGotoMissionShortcut();
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;

private:
    GameData* _gameData = nullptr;
    MazeData* _mazeData = nullptr;
    std::shared_ptr<MazeItemInfo> _mazeItem;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
