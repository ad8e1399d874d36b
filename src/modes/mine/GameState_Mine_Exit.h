#pragma once
// A state of the game scene's machine; empty until the mine is built.
#include "app/EGameState.h"
#include "core/FSMState.h"

class GameState_Mine_Exit : public FSMState<EGameState> {};
