#pragma once
// The one random source of the battle: lane depths, text offsets, shakes. Seeding it
// replays a fight exactly; every world reset puts it back on its fixed seed.
#include <cstdint>

#include "engine/base/Random.h"

class BattleRandom {
public:
    BattleRandom() = delete;
    static void Seed(uint64_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max).
    static int32_t Range(int32_t min, int32_t max);
    static engine::random::Generator& Source();
};
