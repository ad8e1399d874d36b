// The values that tables derive: stats and prices at a level, growth, bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/resources/Resources.h"
#include "fixtures/CleanWorld.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_104_enemy.h"
#include "tables/_114_lab_Gem.h"
#include "tables/_114_lab_Obsidian.h"
#include "tables/_120_relic.h"
#include "tables/_127_quest.h"
#include "tables/_128_shop_Functionality.h"
#include "tables/_131_book.h"
#include "tables/_137_Skins.h"
#include "tables/_137_Skins_SkinExp_Grade2.h"
#include "tables/_139_ability.h"
#include "tables/_139_ability_exp.h"
#include "tables/_143_NeedSoulForSoulLevel.h"
#include "tables/_144_guild_Box.h"
#include "tables/_144_guild_Exp.h"

namespace {

using Table_Enums::EOptionType;
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
// SoulNeed returns this largest 64-bit value when a row it needs is absent, so a comparison
// against any real amount of souls fails.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Tests either pass a filled Values row straight to a formula or Add rows first and let the
// formula look them up. Level formulas are probed at level 0, at small levels worked out by hand,
// and often at kMaxInt, where 32-bit arithmetic would overflow.
class TableFormulas : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        engine::resources::SetRoot(TempDir() / "no-resources");
    }
    // Adds one global setting that a formula reads by key. The ASSERT needs a void function and
    // leaves only this helper on failure; the calling test runs on.
    static void Global(int32_t key, int64_t value1, float value2 = 0) {
        _101_global_value::Values row;
        row._key = key;
        row._value1 = value1;
        row._value2 = value2;
        ASSERT_TRUE(_101_global_value::Add(row).ok());
    }
};

// Each stat is its base plus ratio times level, with a fractional growth cut before it is added:
// 10 + 0.5 × 3 gives 10 + 1 = 11.
TEST_F(TableFormulas, MonsterStatsAtALevel) {
    _104_enemy::Values m;
    m._hp = 2'000'000'000;
    m._hp_ratio = 5'000'000;
    m._attack = 10;
    m._attack_ratio = 0.5f;
    m._ac = 7;
    m._ac_ratio = 1'000'000.0f;
    EXPECT_EQ(tables::EnemyHpAt(m, 0), 2'000'000'000);
    EXPECT_EQ(tables::EnemyAttackAt(m, 0), 10);
    EXPECT_EQ(tables::EnemyAcAt(m, 0), 7);
    EXPECT_EQ(tables::EnemyAttackAt(m, 3), 11);  // 1.5 is cut toward zero
    // Past 32 bits: the sums stay exact in 64.
    EXPECT_EQ(tables::EnemyHpAt(m, 1000), 7'000'000'000LL);
    EXPECT_EQ(tables::EnemyHpAt(m, kMaxInt), 2'000'000'000LL + int64_t{kMaxInt} * 5'000'000);
    // The growth must be multiplied in something wider than float. As a float, kMaxInt rounds up
    // to 2147483648, which would put the result off by 1'000'000.
    EXPECT_EQ(tables::EnemyAcAt(m, kMaxInt), 7 + int64_t{kMaxInt} * 1'000'000);
    // Cutting toward zero gives 10 − 1 = 9, where rounding down would give 8.
    m._attack_ratio = -0.5f;
    EXPECT_EQ(tables::EnemyAttackAt(m, 3), 9);  // −1.5 is cut toward zero too
}

// The value compounds, and the rate itself is scaled by the level being added. Level 1 is (10 + 1)
// × 1.1 = 12.1, and level 2 is (12.1 + 1) × 1.2 = 15.72. A level below zero gives the bare base.
TEST_F(TableFormulas, RelicMainOptionGrowsLevelByLevel) {
    _120_relic::Values r;
    r._option_base = 10;
    r._option_add = 1;
    r._option_rate = 0.1f;
    EXPECT_FLOAT_EQ(tables::RelicOptionValue(r, 0), 10.0f);
    EXPECT_FLOAT_EQ(tables::RelicOptionValue(r, 1), 12.1f);
    EXPECT_FLOAT_EQ(tables::RelicOptionValue(r, 2), 15.72f);
    EXPECT_FLOAT_EQ(tables::RelicOptionValue(r, -3), 10.0f);
    // A level from a server that no value could reach ends at once.
    EXPECT_EQ(tables::RelicOptionValue(r, kMaxInt), std::numeric_limits<float>::infinity());
    r._option_rate = -0.5f;  // an infinity that turns into NaN on the next level
    EXPECT_TRUE(std::isnan(tables::RelicOptionValue(r, kMaxInt)));
    // With nothing to add and a zero rate the base survives any number of levels, so even kMaxInt
    // has to give 10.
    r._option_add = 0;
    r._option_rate = 0;
    EXPECT_FLOAT_EQ(tables::RelicOptionValue(r, kMaxInt), 10.0f);
    // An increment too small to show at first still counts once the level makes it large.
    r._option_base = 1e8f;
    // Level n adds about 0.1 × n here, while neighbouring floats near 1e8 lie 8 apart. Level 1
    // therefore changes nothing, but by level 200 the step is about 20 and shows. A loop that
    // stopped at the first unchanged value would fail the last check.
    r._option_rate = 1e-9f;
    EXPECT_FLOAT_EQ(tables::RelicOptionValue(r, 1), 1e8f);
    EXPECT_GT(tables::RelicOptionValue(r, 200), 1e8f);
}

// Level 0 costs the start price alone. From level 1 the start price drops out and the cost is
// price plus ratio times level: 100 + 20 × 3 = 160.
TEST_F(TableFormulas, LevelPricesOfLaboratoryAndFunctionalShop) {
    _114_lab_Gem::Values gem;
    gem._price_start = 50;
    gem._price = 100;
    gem._price_ratio = 20;
    _114_lab_Obsidian::Values obsidian;
    obsidian._price_start = 50;
    obsidian._price = 100;
    obsidian._price_ratio = 20;
    _128_shop_Functionality::Values shop;
    shop._start_price = 50;
    shop._price = 100;
    shop._price_ratio = 20;
    shop._max_lv = 3;
    struct Case {
        int32_t level;
        int64_t price;
    };
    for (const Case c : {Case{0, 50}, Case{1, 120}, Case{3, 160}}) {
        EXPECT_EQ(tables::LabPrice(gem, c.level), c.price) << c.level;
        EXPECT_EQ(tables::LabPrice(obsidian, c.level), c.price) << c.level;
        EXPECT_EQ(tables::FunctionalityPrice(shop, c.level), c.price) << c.level;
    }
    // The product of two kMaxInt values still fits in 64 bits, provided it is widened before the
    // multiplication.
    gem._price = kMaxInt;
    gem._price_ratio = kMaxInt;
    EXPECT_EQ(tables::LabPrice(gem, kMaxInt), int64_t{kMaxInt} + int64_t{kMaxInt} * kMaxInt);
    shop._price_ratio = kMaxInt;
    // The price formula takes no notice of _max_lv, which is 3 here; only FunctionalityCanLevelUp
    // applies that limit.
    EXPECT_EQ(tables::FunctionalityPrice(shop, kMaxInt), 100 + int64_t{kMaxInt} * kMaxInt);
    EXPECT_TRUE(tables::FunctionalityCanLevelUp(shop, 2));
    EXPECT_FALSE(tables::FunctionalityCanLevelUp(shop, 3));
}

// Condition and reward grow straight from level 0: at level 2 they are 5 + 3 × 2 = 11 and 100 + 50
// × 2 = 200. The bonus runs one level behind: nothing at level 0, the plain option at level 1, and
// 0.01 + 0.005 × 2 = 0.02 at level 3.
TEST_F(TableFormulas, BookRewardsAndBonusByCollectionLevel) {
    _131_book::Values b;
    b._start_condition = 5;
    b._condition_ratio = 3;
    b._reward = 100;
    b._reward_ratio = 50;
    b._option = 0.01f;
    b._option_ratio = 0.005f;
    EXPECT_EQ(tables::BookNextCondition(b, 0), 5);
    EXPECT_EQ(tables::BookNextReward(b, 0), 100);
    EXPECT_EQ(tables::BookNextCondition(b, 2), 11);
    EXPECT_EQ(tables::BookNextReward(b, 2), 200);
    EXPECT_EQ(tables::BookBonus(b, 0), 0.0f);
    EXPECT_FLOAT_EQ(tables::BookBonus(b, 1), 0.01f);
    EXPECT_FLOAT_EQ(tables::BookBonus(b, 3), 0.02f);
    b._reward_ratio = kMaxInt;
    EXPECT_EQ(tables::BookNextReward(b, kMaxInt), 100 + int64_t{kMaxInt} * kMaxInt);
}

// The ratio counts once more than the levels taken, so level 0 already pays 50 + 10 × 1 = 60 and
// level 4 pays 50 + 10 × 5 = 100. That extra one must be added in 64 bits, since kMaxInt + 1
// overflows an int32_t.
TEST_F(TableFormulas, AchievementRewardGrowsWithTheLevelsTaken) {
    _127_quest::Values q;
    q._reward_count = 50;
    q._reward_ratio = 10;
    EXPECT_EQ(tables::QuestAchievementReward(q, 0), 60);
    EXPECT_EQ(tables::QuestAchievementReward(q, 4), 100);
    q._reward_ratio = kMaxInt;
    EXPECT_EQ(tables::QuestAchievementReward(q, kMaxInt), 50 + (int64_t{kMaxInt} + 1) * kMaxInt);
}

TEST_F(TableFormulas, SkinOptionsLevelsAndHpBonus) {
    _137_Skins::Values s;
    s._mainopt_type = EOptionType::Att;
    s._mainopt_base = 0.1f;
    s._mainopt_rate = 0.01f;
    s._EXopt1_type = EOptionType::Hp;
    s._EXopt1_base = 0.2f;
    s._EXopt2_type = EOptionType::None;
    // A non-zero base under type None must not produce an option; the type alone decides that.
    s._EXopt2_base = 9;
    EXPECT_EQ(tables::SkinOptionsAt(s, 4).size(), 1u);
    EXPECT_FLOAT_EQ(tables::SkinOptionsAt(s, 4)[0].value, 0.14f);
    // The first extra option joins at level 5, after the main one. ASSERT stops the test before an
    // index past the end is read.
    ASSERT_EQ(tables::SkinOptionsAt(s, 5).size(), 2u);
    EXPECT_EQ(tables::SkinOptionsAt(s, 5)[1].type, EOptionType::Hp);
    EXPECT_EQ(tables::SkinOptionsAt(s, 10).size(), 2u);  // the second extra is None
    s._EXopt2_type = EOptionType::Cri;
    ASSERT_EQ(tables::SkinOptionsAt(s, 10).size(), 3u);
    EXPECT_FLOAT_EQ(tables::SkinOptionsAt(s, 10)[2].value, 9.0f);

    // Keys differ from levels on purpose, so a lookup by _key instead of _level would miss these
    // rows.
    for (int32_t level = 0; level <= 4; ++level) {
        _137_Skins_SkinExp_Grade2::Values row;
        row._key = 100 + level;
        row._level = level;
        row._exp_max = 10 * (level + 1);
        row._hp_bonus = 0.25f * static_cast<float>(level);
        row._obsidian_cost = 1000 + level;
        ASSERT_TRUE(_137_Skins_SkinExp_Grade2::Add(row).ok());
    }
    // The bonus adds up the rows through the given level instead of reading just one. Grade 4 has
    // no rows here and so gives 0.
    EXPECT_FLOAT_EQ(tables::SkinHpBonus(2, 3), 0.25f + 0.5f + 0.75f);
    EXPECT_EQ(tables::SkinHpBonus(4, 3), 0.0f);
    auto row = tables::SkinLevelRow(2, 3);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->obsidian_cost, 1003);
    EXPECT_FALSE(tables::SkinLevelRow(2, 9).has_value());
    EXPECT_FALSE(tables::SkinLevelRow(0, 3).has_value());
    EXPECT_TRUE(tables::SkinCanLevelUp(2, 3));
    EXPECT_FALSE(tables::SkinCanLevelUp(2, 4));  // the table's last level
    // With this setting present, its value caps the level as well: level 3 is refused although a
    // row for level 4 exists, while level 1 may still rise to 2.
    Global(1011052, 2);
    EXPECT_FALSE(tables::SkinCanLevelUp(2, 3));
    EXPECT_TRUE(tables::SkinCanLevelUp(2, 1));
}

// A parameter is its base plus its ratio times level, as in 1 + 0.5 × 3 = 2.5. Index 2 reaches 0
// by calculation, 3 − 1 × 3, whereas an index outside the four returns 0 outright.
TEST_F(TableFormulas, AbilityParametersCostsAndCriticalBonus) {
    _139_ability::Values a;
    a._buff_params = {1, 2, 3, 4};
    a._params_ratio = {0.5f, 0, -1, 2};
    EXPECT_EQ(tables::AbilityParamAt(a, 0, 0), 1.0f);
    EXPECT_EQ(tables::AbilityParamAt(a, 3, 0), 4.0f);
    EXPECT_EQ(tables::AbilityParamAt(a, 0, 3), 2.5f);
    EXPECT_EQ(tables::AbilityParamAt(a, 2, 3), 0.0f);
    EXPECT_EQ(tables::AbilityParamAt(a, 4, 3), 0.0f);  // outside the four
    EXPECT_EQ(tables::AbilityParamAt(a, -1, 3), 0.0f);

    for (int32_t level = 1; level <= 5; ++level) {
        _139_ability_exp::Values e;
        e._key = level;
        e._exp_grade_2 = 100 * level;
        e._price_grade_2 = 7 * level;
        e._cridmg_bonus_2 = 0.5f;
        e._cridmg_bonus_3 = 1.0f;
        ASSERT_TRUE(_139_ability_exp::Add(e).ok());
    }
    EXPECT_EQ(tables::AbilityExpNeed(2, 4), 400);
    EXPECT_EQ(tables::AbilityPrice(2, 4), 28);
    EXPECT_EQ(tables::AbilityExpNeed(2, 0), -1);  // no row of level 0
    // Row 4 exists, yet grade 4 yields −1, the same answer as for a missing level.
    EXPECT_EQ(tables::AbilityPrice(4, 4), -1);
    // The bonus is summed over the rows up to the level: 4 × 0.5 = 2. A level beyond the table
    // takes all five rows, hence 5 × 1.0 for grade 3.
    EXPECT_FLOAT_EQ(tables::AbilityCriDamageBonus(2, 4), 2.0f);
    EXPECT_FLOAT_EQ(tables::AbilityCriDamageBonus(3, kMaxInt), 5.0f);
    EXPECT_EQ(tables::AbilityCriDamageBonus(2, 0), 0.0f);
    EXPECT_EQ(tables::AbilityCriDamageBonus(0, 4), 0.0f);
}

// Rows hold running totals, so the need is the total at the target level minus the total at the
// current one. Level 0 has no row and counts as a total of 0.
TEST_F(TableFormulas, SoulNeedBetweenLevels) {
    for (int32_t level = 1; level <= 7; ++level) {
        _143_NeedSoulForSoulLevel::Values row;
        row._key = level;
        row._need_soul = int64_t{level} * level * 1'000'000'000LL;  // past 32 bits from level 3
        ASSERT_TRUE(_143_NeedSoulForSoulLevel::Add(row).ok());
    }
    EXPECT_EQ(tables::SoulNeed(0, 0), 0);
    EXPECT_EQ(tables::SoulNeed(0, 1), 1'000'000'000LL);
    EXPECT_EQ(tables::SoulNeed(5, 2), 49'000'000'000LL - 25'000'000'000LL);
    EXPECT_EQ(tables::SoulNeed(7, 1), kNever);  // no row 8
    // Adding the step to this level would overflow 32 bits; the answer must still be kNever.
    EXPECT_EQ(tables::SoulNeed(kMaxInt, 1), kNever);
    EXPECT_EQ(tables::SoulNeed(-1, 1), kNever);
}

TEST_F(TableFormulas, GuildLevelsByExperience) {
    EXPECT_EQ(tables::GuildLevel(500), 1);  // no rows at all
    const int32_t bounds[][2] = {{0, 100}, {100, 300}, {300, 600}};
    for (int32_t i = 0; i < 3; ++i) {
        _144_guild_Exp::Values row;
        row._key = i + 1;
        row._exp_total_start = bounds[i][0];
        row._exp_total_last = bounds[i][1];
        row._exp_require = bounds[i][1] - bounds[i][0];
        ASSERT_TRUE(_144_guild_Exp::Add(row).ok());
    }
    struct Case {
        int64_t exp;
        int32_t level;
        int64_t within;
    };
    // The start of a range belongs to it and the end does not: 99 is level 1, 100 is level 2.
    // Experience within a level is counted from its start, so 299 gives 199. With no top level
    // set, 5000 matches no range and falls back to level 1, whose start is 0.
    const Case cases[] = {{0, 1, 0}, {99, 1, 99}, {100, 2, 0}, {299, 2, 199}, {300, 3, 0}, {5000, 1, 5000}};
    for (const auto& c : cases) {
        EXPECT_EQ(tables::GuildLevel(c.exp), c.level) << c.exp;
        EXPECT_EQ(tables::GuildExpInLevel(c.exp), c.within) << c.exp;
    }
    // Names level 3 as the top one. Experience beyond its range now stays there and is still
    // counted from its start: 900 − 300 = 600.
    Global(1011111, 3);
    EXPECT_EQ(tables::GuildLevel(600), 3);  // past the top level's end stays at the top
    EXPECT_EQ(tables::GuildLevel(int64_t{kMaxInt} * 4), 3);
    EXPECT_EQ(tables::GuildExpInLevel(900), 600);
}

TEST_F(TableFormulas, GuildChestSkipsEmptySlots) {
    _144_guild_Box::Values box;
    box._key = 2;
    // Types and counts pair up by position. A type of 0 marks an empty slot even with a count of
    // 99, so the third slot becomes the second reward.
    box._reward_type = {3, 0, 4, 0, 0};
    box._reward_count = {10, 99, 500, 0, 0};
    ASSERT_TRUE(_144_guild_Box::Add(box).ok());
    auto rewards = tables::GuildChestRewards(2);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[1].type, 4);
    EXPECT_EQ(rewards[1].count, 500);
    EXPECT_TRUE(tables::GuildChestRewards(3).empty());
}

}  // namespace
