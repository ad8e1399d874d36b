// The obsidian packs' level bonus, which the client shows and the server grants alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "shop/ObsidianBonus.h"

namespace {

// Both inputs are divided by 100 with the rest dropped, then the percentage is the smaller of the
// cap and level times rate. With 5000 and 100 that is min(50, 1 x 20) = 20, so 1000 becomes 1000 x
// 120 / 100 = 1200.
TEST(ObsidianBonus, TheBonusGrowsByLevelUpToItsCapAndDropsFractions) {
    struct Case {
        int64_t most, perLevel;  // global values 1011013 and 1011014
        int64_t level, amount, shown;
        const char* what;
    };
    const Case cases[] = {
        {5000, 100, 20, 1000, 1200, "20 % at level 20"},
        {5000, 100, 20, 150, 180, "the extra amount alike"},
        {5000, 100, 50, 1000, 1500, "the cap of 50 % at level 50"},
        {5000, 100, 80, 1000, 1500, "and no more past it"},
        {5099, 150, 20, 1000, 1200, "hundredths of the values are dropped: A 50, B 1"},
        {5000, 100, 21, 150, 181, "31.5 rounds down"},
        {5000, 0, 20, 1000, 1000, "no bonus per level, no bonus"},
        {5000, 100, 0, 1000, 1000, "level 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ObsidianBonus bonus = ObsidianBonus::FromValues(c.most, c.perLevel);
        EXPECT_EQ(bonus.With(c.amount, c.level), c.shown);
    }
}

TEST(ObsidianBonus, HugeAmountsAndLevelsStayInRange) {
    const ObsidianBonus bonus = ObsidianBonus::FromValues(5000, 100);
    const int64_t top = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(bonus.PercentAt(std::numeric_limits<int64_t>::max()), 50) << "B x L saturates below the cap";
    EXPECT_EQ(bonus.With(top, 20), top);
    EXPECT_EQ(bonus.With(top / 4 * 3, 50), top) << "1.5 x three quarters of the range";
}

}  // namespace
