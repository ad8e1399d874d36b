#pragma once
// The way into a maze: behind a black screen the lane becomes the maze's, the party stands
// at its entrance and the stage panel offers the first choice; then it waits for the
// player's enter, sweep, retreat or exit. Its waits are on real time.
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

class GameState_Maze_Enter : public FSMState<EGameState> {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr double kBuiltWait = 0.3;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnBtnEnterMazeStage();
    void OnBtnRetreatMazeStage();
    void OnBtnExitMaze();
    void OnBtnMazeSweep();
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
    engine::Routine CoUpdate();
    void Build();
    engine::Ref<UIPanel_Maze_Stage> _uiMazeStage;
};
