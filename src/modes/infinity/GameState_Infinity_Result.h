#pragma once
// A state of the game scene's machine; empty until the co-op mode is built.
#include "app/EGameState.h"
#include "core/FSMState.h"

class GameState_Infinity_Result : public FSMState<EGameState> {};
