#pragma once
// Chance rolls at a resolution of one millionth, and weighted picks, drawn from
// the engine's global uniform integer source.
#include <cstdint>
#include <span>
#include <vector>

class ChanceCalculator {
public:
    // 1 or more always succeeds; otherwise a draw in [0, 1000000) below chance × 1000000.
    static bool IsSuccess(float chance);
    // The same against a total instead of 1.
    static bool IsSuccess(float chance, float total);

    // Index whose span of the summed weights holds the draw; 0 when every weight is 0.
    static int32_t Pick(std::span<const int32_t> weights);
    static int32_t Pick(const std::vector<int32_t>& weights) {
        return Pick(std::span<const int32_t>(weights));
    }
    // Float weights at a resolution of one thousandth.
    static int32_t Pick(std::span<const float> weights);
    static int32_t Pick(const std::vector<float>& weights) { return Pick(std::span<const float>(weights)); }
    // A uniform index in [0, count).
    static int32_t Pick(int32_t count);
};
