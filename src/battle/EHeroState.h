#pragma once
// The states a hero's machine runs through.
#include <cstdint>

enum class EHeroState : int32_t {
    Enter = 0,
    Nothing = 1,
    Changing = 2,
    Idle = 3,
    Move = 4,
    Skill = 5,
    ControlCC = 6,
    Escape = 7,
    Die = 8,
    Revive = 9,
    Run = 10,
    Forward = 11,
    Retreat = 12,
};
// The member's name, for logs (the state machine finds it by lookup).
const char* EnumName(EHeroState state);
