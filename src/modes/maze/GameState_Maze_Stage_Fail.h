#pragma once
// A state of the game scene's machine; empty until the maze is built.
#include "app/EGameState.h"
#include "core/FSMState.h"

class GameState_Maze_Stage_Fail : public FSMState<EGameState> {};
