#pragma once
// A won (or swept) stage: "/clear_maze" until the server takes it, the stones and maze
// points credited once, the result screen, the next stage rolled and the lane reset; it
// leaves once both the reset and the player's close of the result have happened.
// After three refusals of the same report its box also offers leaving the maze without it.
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

class GameState_Maze_Stage_Success : public FSMState<EGameState> {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    static constexpr int32_t kTextClearFailed = 99101379;
    static constexpr int32_t kTextNextFailed = 99101380;
    static constexpr int32_t kRefusalsBeforeLeave = 3;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void ChangeState();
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
    void Credit(int64_t base, int64_t bonus, int64_t bonus2, int32_t next);
    bool _isUIResultClose = false;
    bool _isUpdateComplete = false;
    bool _isAllClear = false;
    bool _isSweep = false;
    bool _isLeave = false;
};
