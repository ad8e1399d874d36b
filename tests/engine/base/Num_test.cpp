/*
 * Checks the integer and floating-point helpers at the edges of their ranges: rounding of ties,
 * wrapping, checked and saturating arithmetic, division with a fallback, and conversion to
 * integers. The cases sit where plain C++ would be undefined or surprising, such as signed
 * overflow, division by zero or a cast of NaN. For these the helpers have fixed results, and the
 * tests pin them down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Num.h"

namespace {
using namespace engine::num;
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

TEST(Num, RoundHalfEvenOnTiesAndNearTies) {
    // 0.49999999999999994 is the largest double below one half; adding 0.5 and taking the floor
    // would wrongly give 1. At 4503599627370495.5, just under 2^52, one half is the smallest step
    // a double has, and the tie goes up to the even neighbour.
    const struct {
        double x, expected;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, -0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999999999999996, 2},
        {2.5000000000000004, 3},
        {0.49999999999999994, 0},
        {4503599627370495.5, 4503599627370496},
        {1e300, 1e300},
        {-7.0, -7.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.x), c.expected) << c.x;
        if (static_cast<double>(static_cast<float>(c.x)) == c.x) {  // near-ties collapse in single precision
            EXPECT_EQ(RoundHalfEven(static_cast<float>(c.x)), static_cast<float>(c.expected)) << c.x;
        }
    }
    // Comparison treats 0 and -0 as equal, so the table cannot see the sign of a zero and it is
    // checked here.
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.4)));
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
    EXPECT_EQ(RoundHalfEven(-std::numeric_limits<float>::infinity()),
              -std::numeric_limits<float>::infinity());
}

TEST(Num, WrapsAtTheExtremes) {
    EXPECT_EQ(WrapAdd(kMax64, int64_t{1}), kMin64);
    EXPECT_EQ(WrapSub(kMin64, int64_t{1}), kMax64);
    // The true product is 2^64 - 2, whose low 64 bits read as -2.
    EXPECT_EQ(WrapMul(kMax64, int64_t{2}), int64_t{-2});
    // The negated minimum would be 2^63, one above the maximum, and wraps back to the minimum.
    EXPECT_EQ(WrapMul(kMin64, int64_t{-1}), kMin64);
    EXPECT_EQ(WrapNeg(kMin64), kMin64);
    EXPECT_EQ(WrapNeg(kMax64), kMin64 + 1);
    EXPECT_EQ(WrapAdd(kMax32, 1), kMin32);
    EXPECT_EQ(WrapMul(65536, 65536), 0);
    // (2^31 - 1)^2 is 2^62 - 2^32 + 1, and its low 32 bits are 1.
    EXPECT_EQ(WrapMul(kMax32, kMax32), 1);
    EXPECT_EQ(WrapNeg(kMin32), kMin32);
    // Signed overflow is not allowed in a constant expression, so this compiles only if the helper
    // wraps without it.
    static_assert(WrapAdd(kMax32, kMax32) == -2);
}

TEST(Num, CheckedSaturatingAndSafeDivision) {
    EXPECT_EQ(CheckedAdd(kMax64, int64_t{1}), std::nullopt);
    EXPECT_EQ(CheckedAdd(kMax64, int64_t{-1}), kMax64 - 1);
    EXPECT_EQ(CheckedMul(kMin32, -1), std::nullopt);
    EXPECT_EQ(CheckedSub(kMin32, 1), std::nullopt);
    EXPECT_EQ(SaturatingAdd(kMax64, kMax64), kMax64);
    EXPECT_EQ(SaturatingSub(kMin64, int64_t{5}), kMin64);
    EXPECT_EQ(SaturatingSub(int64_t{0}, kMin64), kMax64);
    EXPECT_EQ(SaturatingMul(kMin32, -1), kMax32);
    EXPECT_EQ(SaturatingMul(kMax32, -2), kMin32);
    EXPECT_EQ(DivOr(7, 0, -1), -1);
    // The fallback is for a zero divisor alone. The minimum divided by -1 does not fit and wraps
    // to the minimum, and its remainder below is 0, not the fallback 9.
    EXPECT_EQ(DivOr(kMin64, int64_t{-1}, int64_t{0}), kMin64);
    // Division truncates toward zero, so -7 / 2 is -3, and a remainder takes the sign of the
    // dividend: -7 = 3 * -2 - 1.
    EXPECT_EQ(DivOr(-7, 2, 0), -3);
    EXPECT_EQ(ModOr(kMin32, -1, 9), 0);
    EXPECT_EQ(ModOr(7, 0, 9), 9);
    EXPECT_EQ(ModOr(-7, 3, 0), -1);
    EXPECT_EQ(ClampToInt32(int64_t{1} << 40), kMax32);
    EXPECT_EQ(ClampToInt32(-(int64_t{1} << 40)), kMin32);
}

TEST(Num, FloatToIntTruncatesAndSaturates) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // NaN becomes 0, and values out of range stop at the nearest limit, where a plain cast would
    // be undefined. 2147483647.9 still fits once cut, while 2147483648.0 is one too many for 32
    // bits but exact in 64.
    const struct {
        double x;
        int32_t i32;
        int64_t i64;
    } cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {-0.5, 0, 0},
        {nan, 0, 0},
        {inf, kMax32, kMax64},
        {-inf, kMin32, kMin64},
        {2147483647.9, kMax32, 2147483647},
        {2147483648.0, kMax32, 2147483648},
        {-2147483648.9, kMin32, -2147483648},
        {9.3e18, kMax32, kMax64},
        {-9223372036854775808.0, kMin32, kMin64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncToInt32(c.x), c.i32) << c.x;
        EXPECT_EQ(TruncToInt64(c.x), c.i64) << c.x;
    }
    EXPECT_EQ(TruncToInt32(3e9f), kMax32);
    // Ties go to the even neighbour here as well: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(RoundToInt32(2.5f), 2);
    EXPECT_EQ(RoundToInt32(3.5), 4);
    // Floor goes down where truncation goes toward zero: -0.5 gives -1 here and 0 in the table
    // above.
    EXPECT_EQ(FloorToInt32(-0.5), -1);
    EXPECT_EQ(CeilToInt32(0.1), 1);
}
}  // namespace
