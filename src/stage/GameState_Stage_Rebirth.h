#pragma once
// The rebirth itself, once the server has granted it: the party runs off, the screen goes
// dark, the run is reset to stage 1 with the soul banked, and stage 1 is entered. It runs
// on real time, since the game stands still (and touches are locked) meanwhile.
#include <cstdint>

#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Stage_Rebirth : public FSMState<EGameState> {
public:
    static constexpr int32_t kReviewCountKey = 101678;
    static constexpr double kEscapeSeconds = 1.0;
    static constexpr float kFadeSeconds = 0.5f;

    void OnInited() override;
    // [needGemFor2X (int64), soulTotal (int64)].
    void Enter(const FSMParams& parameters) override;
    void Exit() override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;

    // Completes the rebirth this state holds, once per entry, and with `enterStage` enters
    // stage 1. The scene calls it too, without the entry, when the game comes back after a
    // long time away during the departure, and enters the stage itself after the offline
    // progress. False when this entry's rebirth was already done.
    bool DoRebirth(bool enterStage = true);
    // What the stage entry after a rebirth is given.
    static FSMParams EnterParameters();

    int64_t pNeedGemFor2X() const { return _needGemFor2X; }
    int64_t pSoulTotal() const { return _soulTotal; }

private:
    engine::Routine CoUpdate();

    GameData* _gameData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
    int64_t _needGemFor2X = 0;
    int64_t _soulTotal = 0;
    bool _isDone = true;
};
