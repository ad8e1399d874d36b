/*
 * Pins down how amounts are shortened to letter units and how chance rolls and weighted picks
 * treat their limits. The chance tests queue forced draws in engine::random, so each boundary can
 * be hit exactly instead of by luck. A forced value that nobody draws stays queued, which one test
 * uses to prove that a certain success consumes no draw.
 */
#include <limits>

#include "core/BigIntegerUtils.h"
#include "core/ChanceCalculator.h"
#include "engine/base/Random.h"
#include "fixtures/CleanWorld.h"

namespace {

TEST(BigIntegerUtils, LetterUnits) {
    // Units step by 1000 (a is 10^3, b is 10^6, f is 10^18), yet a is first used at 10000. Three
    // digits are kept and the rest is cut: 12345 is 12.345a and shows as 12.3a. The int64 minimum
    // has no positive counterpart in 64 bits, so its row guards the handling of the sign.
    struct Case {
        int64_t amount;
        bool plus;
        const char* text;
    };
    const Case cases[] = {
        {0, false, "0"},
        {0, true, "+0"},
        {9999, false, "9999"},
        {-9999, true, "-9999"},
        {10000, false, "10.0a"},
        {12345, true, "+12.3a"},
        {99999, false, "99.9a"},
        {123456, false, "123a"},
        {999999, false, "999a"},  // cut, never rounded into the next unit
        {1000000, false, "1.00b"},
        {1234567, false, "1.23b"},
        {-12345, true, "-12.3a"},
        {1000000000000000000, false, "1.00f"},
        {std::numeric_limits<int64_t>::max(), false, "9.22f"},
        {std::numeric_limits<int64_t>::min(), true, "-9.22f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BigIntegerUtils::ConvertToUserAssetString(c.amount, c.plus), c.text) << c.amount;
}

TEST(BigIntegerUtils, UnitListCountsLikeColumns) {
    const auto& units = BigIntegerUtils::UnitStrings();
    ASSERT_EQ(units.size(), 3000u);
    EXPECT_EQ(units[0], "a");
    EXPECT_EQ(units[25], "z");
    EXPECT_EQ(units[26], "aa");
    EXPECT_EQ(units[27], "ab");
    EXPECT_EQ(units[51], "az");
    EXPECT_EQ(units[52], "ba");
    EXPECT_EQ(units[701], "zz");
    EXPECT_EQ(units[702], "aaa");
    // The 26 one-letter and 676 two-letter names end at index 701. From there 2999 - 702 = 2297 =
    // 3 * 676 + 10 * 26 + 9, which gives d, k, j.
    EXPECT_EQ(units[2999], "dkj");
}

class ChanceCalculatorTest : public testing_support::CleanWorld {};

TEST_F(ChanceCalculatorTest, RollsAtTheBoundaries) {
    // A roll succeeds when the draw lies below the chance in millionths: 0.5 gives 500000, so
    // 499999 wins and 500000 loses.
    struct Case {
        float chance;
        int64_t draw;
        bool success;
    };
    const Case cases[] = {
        {0.0f, 0, false},
        {-1.0f, 0, false},
        {0.5f, 499999, true},
        {0.5f, 500000, false},
        {0.0000001f, 0, false},       // 0.1 millionths truncate to 0
        {0.99999994f, 999998, true},  // just below 1 still draws
        {0.99999994f, 999999, false},
    };
    for (const auto& c : cases) {
        engine::random::ForceInts({c.draw});
        EXPECT_EQ(ChanceCalculator::IsSuccess(c.chance), c.success) << c.chance << " draw " << c.draw;
        // Empties the queue, so a draw left over from one case cannot decide the next.
        engine::random::ClearForced();
    }
    // 1 and more succeed without a draw: the forced value stays for the next draw.
    engine::random::ForceInts({999999});
    EXPECT_TRUE(ChanceCalculator::IsSuccess(1.0f));
    EXPECT_TRUE(ChanceCalculator::IsSuccess(2.0f, 2.0f));
    EXPECT_EQ(engine::random::Range(0, 1000000), 999999);

    // The second argument raises the chance that counts as certain to 2.0. At 1.5 a draw is still
    // needed, and the threshold is 1500000.
    engine::random::ForceInts({1499999, 1500000});
    EXPECT_TRUE(ChanceCalculator::IsSuccess(1.5f, 2.0f));
    EXPECT_FALSE(ChanceCalculator::IsSuccess(1.5f, 2.0f));
}

TEST_F(ChanceCalculatorTest, WeightedPicks) {
    const std::vector<int32_t> weights{0, 5, 5};
    // The weights add up to 10: draws 0 to 4 fall on index 1 and 5 to 9 on index 2. Index 0 has no
    // weight and is never picked.
    for (int64_t r = 0; r < 10; ++r) {
        engine::random::ForceInts({r});
        EXPECT_EQ(ChanceCalculator::Pick(weights), r < 5 ? 1 : 2) << r;
    }
    engine::random::ForceInts({0});
    // With no weight at all the pick falls back to index 0.
    EXPECT_EQ(ChanceCalculator::Pick(std::vector<int32_t>{0, 0, 0}), 0);

    // Float weights at a thousandth: 0.0004 rounds to 0, 0.0006 to 1.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ChanceCalculator::Pick(std::vector<float>{0.0004f, 0.0006f}), 1);

    // Given a plain count, each index covers 10000 draws: 29999 / 10000 is 2, and 30000 opens
    // index 3.
    engine::random::ForceInts({29999, 30000});
    EXPECT_EQ(ChanceCalculator::Pick(int32_t{5}), 2);
    EXPECT_EQ(ChanceCalculator::Pick(int32_t{5}), 3);
}

}  // namespace
