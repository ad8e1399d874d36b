#pragma once
// The states a monster's machine runs through.
#include <cstdint>

enum class EMonsterState : int32_t {
    Enter = 0,
    Nothing = 1,
    Idle = 2,
    Move = 3,
    Skill = 4,
    ControlCC = 5,
    Die = 6,
    Portal_Spawn = 7,
};
// The member's name, for logs (the state machine finds it by lookup).
const char* EnumName(EMonsterState state);
