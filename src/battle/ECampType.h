#pragma once
// Whose heroes a hero belongs to; per-camp arrays are sized by Max. Shared by the battle
// and the skin formations, so it lives in one place.
#include <cstdint>

enum class ECampType : int32_t {
    None = 0,
    Player = 1,
    InfinityPartner = 2,
    PVPEnemy = 3,
    Max = 4,
};
const char* ECampTypeName(ECampType type);
