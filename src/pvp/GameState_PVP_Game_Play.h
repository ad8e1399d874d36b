#pragma once
// The fight itself: both parties fight with the ordinary battle code until one side has no
// living hero, the time penalties raise attack and cut HP on both sides, the player's
// damage is counted per equip slot, and the give-up kills the player's party at once.
#include <cstdint>

#include "app/EGameState.h"
#include "core/EPVPType.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class PVPData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_PVP_Game_Play : public FSMState<EGameState> {
public:
    static constexpr double kEndFreezeSeconds = 0.5;
    static constexpr float kSlowTimeScale = 0.1f;
    static constexpr float kSlowReturnSeconds = 3.0f;
    static constexpr double kEndSlowSeconds = 2.0;
    static constexpr int32_t kPenaltyStepMax = 4;

    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;

    // The effect of one penalty step on every hero of both sides; steps outside 1..4 do nothing.
    static void ApplyPenalty(int32_t step);

    bool pIsEnd() const { return _isEnd; }
    bool pIsWin() const { return _isWin; }
    int32_t pPenaltyStep() const { return _penaltyStep; }

private:
    void Decide();
    void GiveUp();
    engine::Routine CoEnd();

    EPVPType _pvpType = EPVPType::NormalLeague;
    bool _isEnd = false;
    bool _isWin = false;
    int32_t _penaltyStep = 0;
    GameData* _gameData = nullptr;
    PVPData* _pvpData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
