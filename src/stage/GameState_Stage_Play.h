#pragma once
// A state of the game scene's machine; empty until the stage loop is built.
#include "app/EGameState.h"
#include "core/FSMState.h"

class GameState_Stage_Play : public FSMState<EGameState> {};
