/*
 * Checks the engine's random source, both the shared global one and separate generators, for
 * repeatable sequences, range limits and forced values. Apart from the forced values, expected
 * results come from the source itself: a test draws numbers, calls world::Reset and draws again.
 * This needs the fixture to start each test in the state that Reset restores.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "fixtures/CleanWorld.h"

namespace {
namespace rnd = engine::random;

class RandomTest : public testing_support::CleanWorld {};

std::vector<int32_t> Draw(int n) {
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(rnd::Range(0, 1000000));
    return v;
}

TEST_F(RandomTest, ResetReseedsTheGlobalSourceTheSameWay) {
    const auto first = Draw(50);
    rnd::Seed(12345);
    const auto other = Draw(50);
    // Fifty draws from a million values practically never match by chance, so equality would mean
    // that Seed had no effect.
    EXPECT_NE(first, other);
    engine::world::Reset();
    EXPECT_EQ(Draw(50), first);
    // A generator with the same seed gives the same sequence.
    rnd::Generator a(7), b(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Next(), b.Next());
}

TEST_F(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
    std::map<int32_t, int> seen;
    for (int i = 0; i < 6000; ++i) ++seen[rnd::Range(-3, 3)];
    // The six keys are -3 to 2; a seventh would show that the maximum slipped in.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, -3);
    EXPECT_EQ(seen.rbegin()->first, 2);
    for (const auto& [value, count] : seen) EXPECT_GT(count, 800) << value;  // about 1000 each
    EXPECT_EQ(rnd::Range(5, 5), 5);
    EXPECT_EQ(rnd::Range(5, 2), 5);
    rnd::Generator g(1);
    for (int i = 0; i < 1000; ++i) {
        // This range is 2^64 - 1 wide, more than int64_t holds, so a signed subtraction would
        // overflow.
        const int64_t v = g.Range(INT64_MIN, INT64_MAX);
        EXPECT_LT(v, INT64_MAX);
    }
}

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
    rnd::Generator g(3);
    float low = 2, high = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = g.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v), high = std::max(high, v);
        const float r = g.Range(-1.0f, 1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 1.0f);
    }
    // About 200 of the 200000 values should fall below 0.001, and as many above 0.999.
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_EQ(g.Range(4.0f, 4.0f), 4.0f);
    const float reversed = g.Range(3.0f, 1.0f);
    EXPECT_TRUE(reversed >= 1.0f && reversed <= 3.0f);
}

TEST_F(RandomTest, ForcedValuesComeFirstThenDrawingResumes) {
    const auto expected = Draw(3);
    engine::world::Reset();
    rnd::ForceInts({7, 99, -4});
    rnd::ForceFloats({0.25f, 5.0f});
    EXPECT_EQ(rnd::Range(0, 10), 7);
    EXPECT_EQ(rnd::Range(0, 10), 9);  // held inside [0, 10)
    EXPECT_EQ(rnd::Range(0, 10), 0);
    EXPECT_EQ(rnd::Value(), 0.25f);
    // The forced 5.0 is held at 2.0 itself, because float ranges include their maximum, unlike
    // integer ones.
    EXPECT_EQ(rnd::Range(0.0f, 2.0f), 2.0f);
    EXPECT_EQ(Draw(3), expected);  // forcing consumed nothing of the sequence
    rnd::ForceInts({1});
    engine::world::Reset();
    EXPECT_EQ(Draw(3), expected);  // reset drops what was not drawn
}
}  // namespace
