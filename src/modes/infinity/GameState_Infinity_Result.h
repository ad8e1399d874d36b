#pragma once
// The end of a co-op run: the game is paused and the run reported with
// "/infinity_room_clear" until the server accepts it; then the stones the server granted
// and the run's own marbles are credited once and the result shown. Closing the result
// tears the run down and goes back to the stage. After three refusals of the same report
// the box also offers to leave without the stones.
#include <cstdint>

#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class InfinityData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Infinity_Result : public FSMState<EGameState> {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr int32_t kRefusalsBeforeLeave = 3;

    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void LateTick() override;

    int32_t pEarned() const { return _earned; }

private:
    engine::Routine CoRequestClearInfinity();
    engine::Routine CoChangeState();
    void OnCleared();

    GameData* _gameData = nullptr;
    InfinityData* _infinityData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
    int32_t _earned = 0;
    bool _isLeaving = false;
};
