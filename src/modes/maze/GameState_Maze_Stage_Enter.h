#pragma once
// A stage's set-up behind the camera's fade: the lane rebuilt, the party running in at full
// HP and MP, the stage's monsters (and the maze box, held off the lane), then the clock
// starts and the fight begins. No button is heard meanwhile.
#include <cstdint>
#include <memory>

#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class MazeData;
class MazeItemInfo;
class MazeStageInfo;
class Monster;
class UIPanel_Main;
class UIPanel_WeaponGenerator;
class UIPanel_Maze_Stage;

class GameState_Maze_Stage_Enter : public FSMState<EGameState> {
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
    void Build();
    std::shared_ptr<MazeStageInfo> _mazeStage;
    engine::Ref<Monster> _mazeBox;
};
