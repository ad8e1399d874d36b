#pragma once
// The kinds and sides the battle shares between entities, characters and the lane.
#include <cstdint>

#include "battle/ECampType.h"

enum class EEntityType : int32_t {
    None = 0,
    Hero = 1,
    Monster = 2,
    Projectile = 3,
    MapObject = 4,
    DropItem = 5,
};
const char* EEntityTypeName(EEntityType type);

enum class ETeamType : int32_t {
    Alliance = 0,
    Enemy = 1,
};
const char* ETeamTypeName(ETeamType type);

enum class ECharacterAnimType : int32_t {
    None = 0,
    Freeze = 1,
    Idle = 2,
    Walk = 3,
    Skill = 4,
    Die = 5,
    Run = 6,
};
const char* ECharacterAnimTypeName(ECharacterAnimType type);
