#pragma once
// The obsidian packs' bonus: min(A, B × account level) percent of each amount, A and B
// being global values 1011013 and 1011014 in hundredths of a percent, hundredths dropped.
// The game server grants by the same rule, so both sides count the same amounts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

inline constexpr int32_t kObsidianBonusMostKey = 1011013;
inline constexpr int32_t kObsidianBonusPerLevelKey = 1011014;

struct ObsidianBonus {
    int64_t most = 0;      // A, percent
    int64_t perLevel = 0;  // B, percent per level

    static ObsidianBonus FromValues(int64_t value1013, int64_t value1014) {
        return {value1013 / 100, value1014 / 100};
    }
    int64_t PercentAt(int64_t accountLevel) const {
        // B × L saturates: the minimum with A is all that matters.
        int64_t scaled = 0;
        if (__builtin_mul_overflow(perLevel, accountLevel, &scaled))
            scaled = (perLevel < 0) != (accountLevel < 0) ? std::numeric_limits<int64_t>::min()
                                                          : std::numeric_limits<int64_t>::max();
        return std::min(most, scaled);
    }
    double RateAt(int64_t accountLevel) const { return static_cast<double>(PercentAt(accountLevel)) * 0.01; }
    // amount + ⌊amount × r⌋, held inside 64 bits.
    int64_t With(int64_t amount, int64_t accountLevel) const {
        const double extra = std::floor(static_cast<double>(amount) * RateAt(accountLevel));
        constexpr double kTop = 9.2e18;
        const auto add = static_cast<int64_t>(std::clamp(extra, -kTop, kTop));
        int64_t sum = 0;
        if (__builtin_add_overflow(amount, add, &sum))
            return add > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        return sum;
    }
};
