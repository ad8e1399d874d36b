#pragma once
// A state of the game scene's machine; empty until the stage loop is built.
#include "app/EGameState.h"
#include "core/FSMState.h"

class GameState_Stage_Rebirth : public FSMState<EGameState> {
public:
    // Completes the rebirth this state holds; until the stage loop exists it holds none.
    void DoRebirth() {}
};
