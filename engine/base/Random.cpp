/*
 * Turns 64-bit generator output into uniform integers and floats, and keeps one process-wide
 * generator beside two queues of forced values. The free Range and Value functions first take from
 * the queue of their kind and step the generator only when it is empty, so a forced draw leaves
 * the random sequence where it was. Bounded draws go through Below, which may step the generator
 * more than once. The shared state is built on first use and registers its reset then.
 */
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

#include "engine/base/World.h"

namespace engine::random {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Unbiased value in [0, span) for span >= 1 (Lemire's multiply and reject).
uint64_t Below(Generator& g, uint64_t span) {
    unsigned __int128 m = static_cast<unsigned __int128>(g.Next()) * span;
    auto low = static_cast<uint64_t>(m);
    if (low < span) {
        // This is 2^64 mod span, the count of low halves to reject; for span 3 it is 1, so only
        // low == 0 draws again. It is below span, so the outer test avoids most divisions.
        const uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            m = static_cast<unsigned __int128>(g.Next()) * span;
            low = static_cast<uint64_t>(m);
        }
    }
    return static_cast<uint64_t>(m >> 64);
}

struct GlobalState {
    Generator generator;
    std::deque<int64_t> ints;
    std::deque<float> floats;
};

GlobalState& State() {
    static GlobalState state = [] {
        // The callback calls State() itself, so it must not run until this initializer has
        // returned.
        world::RegisterReset("random", [] {
            State().generator.Seed(Generator::kDefaultSeed);
            ClearForced();
        });
        return GlobalState{};
    }();
    return state;
}

template <class T>
bool TakeForced(std::deque<T>& queue, T& out) {
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}
}  // namespace

void Generator::Seed(uint64_t seed) {
    uint64_t x = seed;
    // Four successive mixes differ from each other, so even seed 0 cannot leave the all-zero
    // state, which would yield zeros forever.
    for (auto& s : _s) s = SplitMix(x);
}

uint64_t Generator::Next() {
    const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int64_t Generator::Range(int64_t min, int64_t max) {
    if (max <= min) return min;
    // Unsigned subtraction holds even the widest span, INT64_MIN to INT64_MAX, where a signed one
    // would overflow.
    const uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    return static_cast<int64_t>(static_cast<uint64_t>(min) + Below(*this, span));
}

int32_t Generator::Range(int32_t min, int32_t max) {
    return static_cast<int32_t>(Range(static_cast<int64_t>(min), static_cast<int64_t>(max)));
}

float Generator::Value() {
    // 2^24 + 1 evenly spaced values, so both 0 and 1 can come out.
    constexpr uint64_t kSteps = uint64_t{1} << 24;
    return static_cast<float>(Below(*this, kSteps + 1)) / static_cast<float>(kSteps);
}

float Generator::Range(float min, float max) {
    const float t = Value();
    const float r = min + (max - min) * t;
    // Rounding in the line above can land just outside the bounds.
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

Generator& Global() {
    // Draws made directly on this reference bypass the forced queues.
    return State().generator;
}
void Seed(uint64_t seed) {
    State().generator.Seed(seed);
}

void SeedFromEntropy() {
    std::random_device device;
    Seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

int32_t Range(int32_t min, int32_t max) {
    return static_cast<int32_t>(Range(int64_t{min}, int64_t{max}));
}

int64_t Range(int64_t min, int64_t max) {
    int64_t forced = 0;
    // An empty range still uses up a forced value. Range(0, 10) with 15 forced gives 9.
    if (TakeForced(State().ints, forced)) return max <= min ? min : std::clamp(forced, min, max - 1);
    return State().generator.Range(min, max);
}

float Range(float min, float max) {
    float forced = 0;
    if (TakeForced(State().floats, forced)) return std::clamp(forced, std::min(min, max), std::max(min, max));
    return State().generator.Range(min, max);
}

float Value() {
    float forced = 0;
    if (TakeForced(State().floats, forced)) return std::clamp(forced, 0.0f, 1.0f);
    return State().generator.Value();
}

void ForceInts(std::initializer_list<int64_t> values) {
    auto& q = State().ints;
    q.insert(q.end(), values.begin(), values.end());
}

void ForceFloats(std::initializer_list<float> values) {
    auto& q = State().floats;
    q.insert(q.end(), values.begin(), values.end());
}

void ClearForced() {
    State().ints.clear();
    State().floats.clear();
}

}  // namespace engine::random
