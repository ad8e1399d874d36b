#pragma once
// The game mode the player is in; the account state, the boosts and the modes share it.
#include <cstdint>

enum class EContentType : int32_t {
    None = 0,
    Stage = 1,
    Maze = 2,
    Mine = 3,
    PVP_NormalLeague = 4,
    PVP_KnockoutStage = 5,
    PVP_Championship = 6,
    Infinity = 7,
    Max = 8,
};
const char* EContentTypeName(EContentType type);
