/*
 * Keeps one generator, built on first use, that every draw and reseed goes through; that same
 * first use hooks its reseeding into the world reset.
 */
#include "battle/BattleRandom.h"

#include "engine/base/World.h"

engine::random::Generator& BattleRandom::Source() {
    static engine::random::Generator generator;
    static const bool registered =
        (engine::world::RegisterReset("BattleRandom",
                                      [] { generator.Seed(engine::random::Generator::kDefaultSeed); }),
         true);
    (void)registered;
    return generator;
}

void BattleRandom::Seed(uint64_t seed) {
    Source().Seed(seed);
}

float BattleRandom::Range(float min, float max) {
    return Source().Range(min, max);
}

int32_t BattleRandom::Range(int32_t min, int32_t max) {
    return Source().Range(min, max);
}
