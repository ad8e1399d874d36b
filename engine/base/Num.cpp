#include "engine/base/Num.h"

namespace engine::num {
namespace {
template <class F>
F HalfEven(F x) {
    if (!std::isfinite(x)) return x;
    const F lower = std::floor(x);
    const F diff = x - lower;  // exact for binary floats
    F r = lower;
    if (diff > F(0.5) || (diff == F(0.5) && std::fmod(lower, F(2)) != F(0))) r = lower + F(1);
    return r == F(0) ? std::copysign(F(0), x) : r;  // -0.4 rounds to -0
}

template <class Int>
Int Trunc(double x) {
    if (std::isnan(x)) return 0;
    // The limits of Int as doubles: min is exact (-2^k); max + 1 is exact (2^k).
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double beyond = -lowest;
    if (x <= lowest) return std::numeric_limits<Int>::min();
    if (x >= beyond) return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}
}  // namespace

float RoundHalfEven(float x) {
    return HalfEven(x);
}
double RoundHalfEven(double x) {
    return HalfEven(x);
}

int32_t TruncToInt32(double x) {
    return Trunc<int32_t>(x);
}
int64_t TruncToInt64(double x) {
    return Trunc<int64_t>(x);
}

}  // namespace engine::num
