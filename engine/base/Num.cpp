/*
 * Rounds both float widths through one template that compares the part above the floor with one
 * half.
 */
#include "engine/base/Num.h"

namespace engine::num {
namespace {
template <class F>
F HalfEven(F x) {
    if (!std::isfinite(x)) return x;
    const F lower = std::floor(x);
    const F diff = x - lower;  // exact for binary floats
    F r = lower;
    // For -2.5 the floor is -3, odd, so the tie goes up to -2.
    if (diff > F(0.5) || (diff == F(0.5) && std::fmod(lower, F(2)) != F(0))) r = lower + F(1);
    return r == F(0) ? std::copysign(F(0), x) : r;  // -0.4 rounds to -0
}

}  // namespace

float RoundHalfEven(float x) {
    return HalfEven(x);
}
double RoundHalfEven(double x) {
    return HalfEven(x);
}

}  // namespace engine::num
