#pragma once
// The first state of the game scene: it makes sure the game initialization has finished,
// opens the main screen with its merge board and keeps the account's timers ticking.
// Building the battle world and handing over to the stage loop come with the stage loop.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class UIPanel_Main;

class GameState_Enter : public FSMState<EGameState> {
public:
    void Enter(const FSMParams& parameters) override;
    void Tick() override;
    void Tick_Slow() override;
    // The main screen's board, then the anvil, once each has been opened.
    void LateTick() override;

    // The game initialization has reported its end.
    bool pIsInitDone() const { return _isInitDone; }

private:
    engine::Routine CoEnter();

    GameData* _gameData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    bool _isInitDone = false;
};
