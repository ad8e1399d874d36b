#pragma once
// Random numbers: a seedable generator and the process-wide source the game
// draws from. Tests force the next values of the global source; every world
// reset reseeds it with the same fixed seed.
#include <cstdint>
#include <initializer_list>

namespace engine::random {

// A small, fast generator with the same sequence on every platform (xoshiro256**).
class Generator {
public:
    Generator() { Seed(kDefaultSeed); }
    explicit Generator(uint64_t seed) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t Next();
    // Uniform in [min, max); `min` when the range is empty (max <= min).
    int32_t Range(int32_t min, int32_t max);
    int64_t Range(int64_t min, int64_t max);
    // Uniform in [min, max], both ends included; the bounds may come in either order.
    float Range(float min, float max);
    // Uniform in [0, 1].
    float Value();

    static constexpr uint64_t kDefaultSeed = 0x5EED5EED2024ULL;

private:
    uint64_t _s[4] = {};
};

// The global source.
Generator& Global();
void Seed(uint64_t seed);
// Seeds the global source from the operating system (for the real client; tests
// keep the fixed seed).
void SeedFromEntropy();

int32_t Range(int32_t min, int32_t max);
int64_t Range(int64_t min, int64_t max);
float Range(float min, float max);
float Value();

// Test injection: the next integer draws of the global source return these
// values in order (held inside the asked range), then drawing resumes. The
// float queue serves Range(float, float) and Value() likewise.
void ForceInts(std::initializer_list<int64_t> values);
void ForceFloats(std::initializer_list<float> values);
// Drops forced values not yet drawn.
void ClearForced();

}  // namespace engine::random
