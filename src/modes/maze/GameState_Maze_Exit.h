#pragma once
// The way out of a maze: behind a black screen the stage's screens come back (the world map
// and the maze list, or the mission panel), then the stage loop is rebuilt.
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

class GameState_Maze_Exit : public FSMState<EGameState> {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    static constexpr float kFadeSeconds = 0.5f;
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
    bool _isShowMissionUI = false;
};
