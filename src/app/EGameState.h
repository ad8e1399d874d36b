#pragma once
// The states of the game scene's machine: the entry that builds the world, the stage
// loop and the maze, mine, league and co-op modes. The league states serve the
// tournament too.
#include <cstdint>

enum class EGameState : int32_t {
    Enter = 0,
    Stage_Enter = 1,
    Stage_Play = 2,
    Stage_Rebirth = 3,
    Stage_Finished = 4,
    Maze_Enter = 5,
    Maze_Exit = 6,
    Maze_Stage_Enter = 7,
    Maze_Stage_Play = 8,
    Maze_Stage_Success = 9,
    Maze_Stage_Fail = 10,
    Maze_Stage_Next = 11,
    Maze_Stage_Retreat = 12,
    Mine_Enter = 13,
    Mine_Stage = 14,
    Mine_Reslut = 15,
    Mine_Exit = 16,
    PVP_Enter = 17,
    PVP_Game_Enter = 18,
    PVP_Game_Play = 19,
    PVP_Game_Result = 20,
    PVP_Game_Next = 21,
    PVP_Exit = 22,
    Infinity_Enter = 23,
    Infinity_Stage_Enter = 24,
    Infinity_Stage_Play = 25,
    Infinity_Result = 26,
};

const char* EnumName(EGameState state);
