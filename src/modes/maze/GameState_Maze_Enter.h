#pragma once
// A state of the game scene's machine; until the maze run is built it only shows the
// in-maze stand-in screen.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "modes/maze/UIPanel_Maze.h"

class GameState_Maze_Enter : public FSMState<EGameState> {
public:
    void Enter(const FSMParams& parameters) override {
        (void)parameters;
        ShowMazeStageStandIn();
    }
};
