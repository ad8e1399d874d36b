#pragma once
// A maze stage's fight: the clock stops once no monster has HP left, the held maze box
// comes onto the lane once every monster is dead, and the stage is won on an empty lane,
// lost at the time limit or 2 s after the last hero fell, or left by the exit.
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

class GameState_Maze_Stage_Play : public FSMState<EGameState> {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    static constexpr float kAllDieSeconds = 2.0f;
    void Exit() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnBtnExitMaze();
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
    engine::Ref<Monster> _monMazeBox;
    bool _isAllDied = false;
    float _allDieTime = 0;
};
