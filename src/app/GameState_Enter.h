#pragma once
// The first state of the game scene: it makes sure the game initialization has finished
// and keeps the account's timers ticking. Building the battle world and handing over to
// the stage loop come with the stage loop.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"

class GameData;

class GameState_Enter : public FSMState<EGameState> {
public:
    void Enter(const FSMParams& parameters) override;
    void Tick() override;
    void Tick_Slow() override;

    // The game initialization has reported its end.
    bool pIsInitDone() const { return _isInitDone; }

private:
    engine::Routine CoEnter();

    GameData* _gameData = nullptr;
    bool _isInitDone = false;
};
