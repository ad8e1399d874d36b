#pragma once
// A state of the game scene's machine; empty until the league and tournament is built.
#include "app/EGameState.h"
#include "core/FSMState.h"

class GameState_PVP_Game_Enter : public FSMState<EGameState> {};
