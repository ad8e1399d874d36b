#pragma once
// The walk-out after the player gave the run up (the retreat was already accepted): the
// party retreats behind the camera's fade and stands again at the maze entrance.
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

class GameState_Maze_Stage_Retreat : public FSMState<EGameState> {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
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
};
