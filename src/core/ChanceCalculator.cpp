/*
 * Decides chances and weighted picks by comparing a uniform whole-number draw with scaled
 * whole-number limits. The float weights are converted and handed to the integer version.
 */
#include "core/ChanceCalculator.h"

#include "engine/base/Num.h"
#include "engine/base/Random.h"

namespace {
constexpr float kResolution = 1000000.0f;

int32_t Millionths(float value) {
    return engine::num::TruncToInt32(value * kResolution);
}
}  // namespace

bool ChanceCalculator::IsSuccess(float chance) {
    if (chance >= 1.0f) return true;
    const int32_t r = engine::random::Range(0, 1000000);
    return r < Millionths(chance);
}

bool ChanceCalculator::IsSuccess(float chance, float total) {
    // Returning here also keeps a total of 0 with a chance of 0 from reaching the draw; that case
    // succeeds.
    if (chance >= total) return true;
    const int32_t r = engine::random::Range(0, Millionths(total));
    return r < Millionths(chance);
}

int32_t ChanceCalculator::Pick(std::span<const int32_t> weights) {
    // Summed wide so that large tables of weights cannot overflow.
    int64_t sum = 0;
    for (int32_t w : weights) sum += w;
    int64_t r = engine::random::Range(int64_t{0}, sum);
    for (size_t i = 0; i < weights.size(); ++i) {
        // With weights 2, 3, 5 and a draw of 4, the first step leaves 2, and 3 > 2 picks index 1.
        // A weight of 0 is passed over.
        if (weights[i] > r) return static_cast<int32_t>(i);
        r -= weights[i];
    }
    return 0;
}

int32_t ChanceCalculator::Pick(std::span<const float> weights) {
    std::vector<int32_t> whole;
    whole.reserve(weights.size());
    for (float w : weights) whole.push_back(engine::num::RoundToInt32(w * 1000.0f));
    return Pick(std::span<const int32_t>(whole));
}

int32_t ChanceCalculator::Pick(int32_t count) {
    // Widened to 64 bits because count × 10000 overflows 32 bits from 214749 on.
    const int64_t r = engine::random::Range(int64_t{0}, int64_t{count} * 10000);
    return static_cast<int32_t>(r / 10000);
}
