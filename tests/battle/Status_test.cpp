/*
 * Checks the battle stat block, Status, from three sides: its computed getters, the inits that
 * fill it from table rows, and what later changes do to it. The fixture first loads global values
 * and book rows, because caps, reinforce steps and collection rates are looked up there. Tests
 * then write raw fields or run an init, and read the outcome through the _Cal getters, which
 * combine base, rates, penalties and caps. Expected numbers are worked out by hand from the seeded
 * rows, so editing one seed value can shift the expectations of several tests.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "BattleFixture.h"
#include "battle/Status.h"
#include "state/GameData.h"
#include "tables/_131_book.h"

namespace {

using Table_Enums::EWeaponType;

class BattleStatus : public battle_test::BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        // The first pair of steps serves Ego and the next two entries serve SuperEgo. The caps on
        // critical chance, critical resistance, pierce, damage resistance and cool-time reduction
        // all differ (0.5, 0.3, 0.6, 0.7, 0.4), so a getter that reads its neighbour's cap returns
        // a visibly wrong number.
        GlobalFloats({{101333, 0.05f},  // ego: per step up to 10
                      {101587, 0.1f},   // ego: per step above 10
                      {101419, 0.08f},
                      {101588, 0.2f},
                      {101866, 0.5f},  // attack reduction cap
                      {101705, 0.0f},  // attack speed bounds
                      {101331, 3.0f},
                      {101332, 0.4f},  // caps
                      {101137, 0.5f},
                      {101140, 0.3f},
                      {101138, 0.6f},
                      {101139, 0.7f}});
        for (int32_t key = 1; key <= 4; ++key) {
            _131_book::Values book{};
            book._key = key;
            // Each book gets its own option, 0.01 to 0.04, so a collection rate tells which row it
            // was read from. The ratio is the same everywhere and is added once for each level
            // above the first.
            book._option = 0.01f * static_cast<float>(key);
            book._option_ratio = 0.005f;
            ASSERT_TRUE(_131_book::Add(book).ok());
        }
    }

    // Returned by value, so a test can overwrite columns of its copy without touching the others.
    // The ratios are per-level growth: at level 10 the row gives 100 + 10 * 90 = 1000 HP.
    static _103_ego_weapon::Values EgoRow() {
        _103_ego_weapon::Values row{};
        row._key = 103001;
        row._categori = EWeaponType::Ego;
        row._hp = 100;
        row._hp_ratio = 90;
        row._attack = 20;
        row._attack_ratio = 1.5f;
        row._ac = 5;
        row._ac_ratio = 0.5f;
        row._mp = 50;
        row._mp_regen = 2;
        row._attack_speed = 1.0f;
        return row;
    }
};

// With everything at zero the shares must come out as 0 instead of dividing by a zero maximum, and
// HP counts as full because 0 of 0 is missing nothing. The penalty rates start at 1, not 0, since
// they multiply. The lower speed bound is 0 in this fixture, so the cool time ends at 10 seconds.
TEST_F(BattleStatus, AFreshBlockHasNothingToShowAndTheSlowestAttack) {
    Status status;
    EXPECT_EQ(status.pHpMax_Cal(), 0);
    EXPECT_EQ(status.pHpPercent(), 0.0f);
    EXPECT_EQ(status.pMpPercent(), 0.0f);
    EXPECT_EQ(status.pAttSpeed_CoolTime(), 10.0f);
    EXPECT_EQ(status.pHpPenaltyRate(), 1.0f);
    EXPECT_EQ(status.pAttPenaltyRate(), 1.0f);
    EXPECT_TRUE(status.pIsHpMax());
}

// Built on the plain battle world, so the test chooses the attack speed bounds itself instead of
// inheriting the fixture's lower bound of 0.
class BattleStatusFloor : public battle_test::BattleWorld {};

// A fresh block has speed 0, which the lower bound lifts to 0.25, and the cool time is the
// inverse: 1 / 0.25 = 4 seconds.
TEST_F(BattleStatusFloor, AMinimumAttackSpeedSetsTheCoolTimeOfAFreshBlock) {
    GlobalFloats({{101705, 0.25f}, {101331, 3.0f}});
    EXPECT_FLOAT_EQ(Status().pAttSpeed_CoolTime(), 4.0f);
}

// Table-driven: each case sets a few fields on a fresh block and reads one getter, so no case can
// lean on values left by another.
TEST_F(BattleStatus, ComputedGettersApplyTheirRatesAndCaps) {
    struct Case {
        const char* what;
        std::function<void(Status&)> set;
        std::function<double(const Status&)> get;
        double expected;
    };
    // Rates are summed before they multiply: 1000 * (1 + 0.5 + 0.25 + 0.25) = 2000 HP, where
    // compounding them would give 2343. Flat additions come last and are not scaled: 1000 * 2 + 7
    // = 2007. The two penalties work in opposite directions: the HP penalty counts only below 1
    // and the attack penalty only above 1. Caps are upper limits, so a critical chance of -0.2
    // passes through, while attack speed and skill animation speed are held inside a range.
    const Case cases[] = {
        {"max HP with rate, collection and skin",
         [](Status& s) {
             s._hpMax = 1000, s._hpRate = 0.5f, s._collectionStat_HpRate = 0.25f, s._skinHpRate = 0.25f;
         },
         [](const Status& s) { return double(s.pHpMax_Cal()); }, 2000},
        {"flat HP after the rates", [](Status& s) { s._hpMax = 1000, s._hpRate = 1, s._hpAdd = 7; },
         [](const Status& s) { return double(s.pHpMax_Cal()); }, 2007},
        {"HP penalty below 1 lowers", [](Status& s) { s._hpMax = 1000, s._hpPenaltyRate = 0.8f; },
         [](const Status& s) { return double(s.pHpMax_Cal()); }, 800},
        {"HP penalty above 1 does not raise", [](Status& s) { s._hpMax = 1000, s._hpPenaltyRate = 1.2f; },
         [](const Status& s) { return double(s.pHpMax_Cal()); }, 1000},
        {"reinforce raises the base", [](Status& s) { s._att = 100, s._reinforceRate = 0.5; },
         [](const Status& s) { return double(s.pAtt_Cal()); }, 150},
        {"attack reduction capped at 0.5 halves", [](Status& s) { s._att = 100, s._attReduceRate = 0.9f; },
         [](const Status& s) { return double(s.pAtt_Cal()); }, 50},
        {"attack reduction under the cap", [](Status& s) { s._att = 100, s._attReduceRate = 0.2f; },
         [](const Status& s) { return double(s.pAtt_Cal()); }, 80},
        {"attack penalty below 1 does not lower", [](Status& s) { s._att = 100, s._attPenaltyRate = 0.8f; },
         [](const Status& s) { return double(s.pAtt_Cal()); }, 100},
        {"attack penalty above 1 raises", [](Status& s) { s._att = 100, s._attPenaltyRate = 1.5f; },
         [](const Status& s) { return double(s.pAtt_Cal()); }, 150},
        {"defence with rate and collection",
         [](Status& s) { s._def = 40, s._defRate = 0.5f, s._collectionStat_DefRate = 0.25f; },
         [](const Status& s) { return double(s.pDef_Cal()); }, 70},
        {"max MP", [](Status& s) { s._mpMax = 100, s._mpRate = 0.5f, s._mpAdd = 3; },
         [](const Status& s) { return double(s.pMpMax_Cal()); }, 153},
        {"MP regeneration", [](Status& s) { s._mpRegen = 2, s._mpReginRate = 0.5f; },
         [](const Status& s) { return double(s.pMpRegen_Cal()); }, 3},
        {"attack speed raised to its cap", [](Status& s) { s._attSpeed = 2, s._attSpeedRate = 1; },
         [](const Status& s) { return double(s.pAttSpeed_Cal()); }, 3},
        {"attack speed reduced", [](Status& s) { s._attSpeed = 2, s._attSpeedReduceRate = 0.5f; },
         [](const Status& s) { return double(s.pAttSpeed_CoolTime()); }, 1},
        {"critical chance capped", [](Status& s) { s._criChance = 0.9f; },
         [](const Status& s) { return double(s.pCriChance_Cal()); }, 0.5},
        {"critical chance has no floor", [](Status& s) { s._criChance = -0.2f; },
         [](const Status& s) { return double(s.pCriChance_Cal()); }, -0.2},
        {"critical resistance capped", [](Status& s) { s._criResistant = 0.9f; },
         [](const Status& s) { return double(s.pCriResistant_Cal()); }, 0.3},
        {"pierce capped", [](Status& s) { s._pieRate = 0.9f; },
         [](const Status& s) { return double(s.pPieRate_Cal()); }, 0.6},
        {"damage resistance capped", [](Status& s) { s._dmgResistant = 0.9f; },
         [](const Status& s) { return double(s.pDmgResistant_Cal()); }, 0.7},
        {"cool-time reduction capped", [](Status& s) { s._coolTimeReduceRate = 0.9f; },
         [](const Status& s) { return double(s.pCoolTimeReduceRate_Cal()); }, 0.4},
        {"critical damage with abilities",
         [](Status& s) { s._criDmgRate = 1.5f, s._abilityCriDmgRate = 0.25f; },
         [](const Status& s) { return double(s.pCriDmgRate_Cal()); }, 1.75},
        {"damage rate with the knight collection",
         [](Status& s) { s._dmgRate = 0.5f, s._collectionStat_DmgRate = 0.25f; },
         [](const Status& s) { return double(s.pDmgRate_Cal()); }, 0.75},
        {"skill animation speed held up", [](Status& s) { s._skillAnimSpeedRate = 0.1f; },
         [](const Status& s) { return double(s.pSkillAnimSpeed_Cal()); }, 0.5},
        {"skill animation speed held down", [](Status& s) { s._skillAnimSpeedRate = 3; },
         [](const Status& s) { return double(s.pSkillAnimSpeed_Cal()); }, 2},
        {"move speed", [](Status& s) { s._moveSpeed = 2, s._moveSpeedRate = 0.5f; },
         [](const Status& s) { return double(s.pMoveSpeed_Cal()); }, 3},
        {"HP share", [](Status& s) { s._hpMax = 200, s._hp = 50; },
         [](const Status& s) { return double(s.pHpPercent()); }, 0.25},
    };
    // Every getter is widened to double so that integer and float results share one comparison.
    // The tolerance absorbs float rounding, and the case text is printed on failure because the
    // loop hides which entry broke.
    for (const auto& c : cases) {
        Status status;
        c.set(status);
        EXPECT_NEAR(c.get(status), c.expected, 1e-5) << c.what;
    }
}

// The cap of 0.5 belongs to the result, not to the stored sum. If the getter stored 0.5, taking
// the 0.3 debuff away would leave 0.2 and an attack of 80, although debuffs worth 0.6 are still
// active.
TEST_F(BattleStatus, ReadingTheAttackNeverWritesTheCapBack) {
    Status status;
    status._att = 100;
    status._attReduceRate = 0.9f;
    EXPECT_EQ(status.pAtt_Cal(), 50);
    EXPECT_FLOAT_EQ(status.pAttReduceRate(), 0.9f);
    // Withdrawing one debuff of 0.3 leaves the plain sum 0.6, still over the cap.
    status.pAttReduceRate(status.pAttReduceRate() - 0.3f);
    EXPECT_EQ(status.pAtt_Cal(), 50);
}

TEST_F(BattleStatus, AccountLevelRatesCountOnlyWhenSet) {
    GlobalFloats({});
    _101_global_value::Values perLevel{};
    perLevel._key = 101076;
    perLevel._value1 = 10;
    ASSERT_TRUE(_101_global_value::Add(perLevel).ok());
    // With 10 stages per level, a best stage of 25 gives account level 3. The level has to be
    // refreshed after the stage is set, because the attack below is computed from it.
    GameData::Instance().SetStageBest(25);
    GameData::Instance().RefreshAccountLevel();
    ASSERT_EQ(GameData::Instance().GetAccountLevel(), 3);
    Status status;
    status._att = 100;
    EXPECT_EQ(status.pAtt_Cal(), 100);
    // The rate counts once per account level: 100 * (1 + 0.25 * 3) = 175. While it was 0, the
    // level alone added nothing.
    status._attAccountRate = 0.25f;
    EXPECT_EQ(status.pAtt_Cal(), 175);
}

TEST_F(BattleStatus, ReinforceStepsOfEachWeaponType) {
    struct Case {
        EWeaponType type;
        int32_t reinforce;
        double expected;
    };
    // The first ten steps use the lower rate and only the steps beyond use the higher one: Ego 11
    // gives 10 * 0.05 + 1 * 0.1 = 0.6, and SuperEgo 12 gives 10 * 0.08 + 2 * 0.2 = 1.2. Normal and
    // None get no bonus whatever the count.
    const Case cases[] = {{EWeaponType::Ego, 10, 0.5},      {EWeaponType::Ego, 11, 0.6},
                          {EWeaponType::SuperEgo, 12, 1.2}, {EWeaponType::Normal, 15, 0},
                          {EWeaponType::None, 3, 0},        {EWeaponType::Ego, 0, 0}};
    for (const auto& c : cases) {
        Status status;
        status.SetReinforce(c.type, c.reinforce);
        EXPECT_NEAR(status._reinforceRate, c.expected, 1e-6)
            << static_cast<int>(c.type) << " " << c.reinforce;
    }
}

TEST_F(BattleStatus, EgoInitFillsLevelPartsCollectionsAndKeepsHpEmpty) {
    const auto row = EgoRow();
    Status status;
    status._hpRate = 5;  // reset by the init
    // Level 10 and reinforce 11 come first, then the knight, wizard, cleric and tank collection
    // levels, then the ability critical damage and the skin attack rate. Many neighbours are plain
    // integers, so swapped arguments would still compile; the different levels 2, 1, 0, 3 expose
    // that.
    status.Init_EgoWeapon(&row, 10, 11, 2, 1, 0, 3, 0.3f, 0.1f);
    EXPECT_EQ(status._hpMax, 100 + 10 * 90);
    EXPECT_EQ(status._att, 20 + 15);
    EXPECT_EQ(status._def, 5 + 5);
    // The init sets the maximum but leaves current HP at 0, so whoever brings the weapon into
    // battle has to fill it.
    EXPECT_EQ(status._hp, 0);
    EXPECT_EQ(status._mpMax, 50);
    EXPECT_FLOAT_EQ(status.pMpRegen(), 2);
    EXPECT_FLOAT_EQ(status.pHpRate(), 0);
    EXPECT_FLOAT_EQ(status.pSkillAnimSpeedRate(), 1);
    EXPECT_NEAR(status._reinforceRate, 0.6, 1e-6);
    // A collection rate is the option plus the ratio for each level past the first. Knight level 2
    // reads 0.02 + 1 * 0.005, tank level 3 reads 0.01 + 2 * 0.005, and level 0 gives nothing at
    // all, not even the option.
    EXPECT_NEAR(status.pCollectionStat_DmgRate(), 0.02f + 0.005f, 1e-6);  // knight, level 2
    EXPECT_NEAR(status.pCollectionStat_AttRate(), 0.03f, 1e-6);           // wizard, level 1
    EXPECT_EQ(status.pCollectionStat_HpRate(), 0.0f);                     // cleric, level 0
    EXPECT_NEAR(status.pCollectionStat_DefRate(), 0.01f + 0.01f, 1e-6);   // tank, level 3
    EXPECT_FLOAT_EQ(status.pAbilityCriDmgRate(), 0.3f);
    EXPECT_FLOAT_EQ(status.pSkinAttRate(), 0.1f);
}

TEST_F(BattleStatus, LevelChangesKeepMissingHpOnTheWayUpAndClampOnTheWayDown) {
    auto row = EgoRow();
    row._hp = 0;
    row._hp_ratio = 100;  // level 10: 1000
    row._attack_ratio = 2;
    Status status;
    status.Init_EgoWeapon(&row, 10, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(status.pHpMax_Cal(), 1000);
    status._hp = 500;
    // The new level comes before the old one. The maximum grows by 100 and current HP grows with
    // it, 500 to 600, so the 500 missing points stay missing and a level-up is no full heal.
    status.OnChangedWeaponLevel(&row, 11, 10);
    EXPECT_EQ(status.pHpMax_Cal(), 1100);
    EXPECT_EQ(status._hp, 600);
    EXPECT_EQ(status._att, 20 + 22);
    status._hp = 1100;
    // Going down, HP is cut only where it exceeds the new maximum: 1100 becomes 500.
    status.OnChangedWeaponLevel(&row, 5, 11);
    EXPECT_EQ(status.pHpMax_Cal(), 500);
    EXPECT_EQ(status._hp, 500);
    status._hp = 200;
    // At level 4 the maximum is 400, so 200 HP already fits and must not shrink by the lost 100.
    status.OnChangedWeaponLevel(&row, 4, 5);
    EXPECT_EQ(status._hp, 200);
}

TEST_F(BattleStatus, NormalWeaponInitTakesTheRowsBaseValuesOnly) {
    _102_normal_weapon::Values row{};
    row._move_speed = 1.1f;
    row._hp = 300;
    row._hp_ratio = 50;  // ratios are not used
    row._atk_range = 0.8f;
    row._attack = 12;
    row._attack_ratio = 3;
    row._ac = 4;
    row._attack_speed = 1.25f;
    row._critical = 0.1f;
    row._critical_damage = 1.5f;
    row._critical_res = 0.05f;
    Status status;
    // Left in place, this rate would triple the attack to 36 instead of the 12 expected below.
    status._attRate = 2;  // reset by the init
    status.Init_NorWeapon(&row);
    EXPECT_EQ(status.pHpMax_Cal(), 300);
    EXPECT_EQ(status._hp, 0);
    EXPECT_EQ(status.pAtt_Cal(), 12);
    EXPECT_EQ(status.pDef_Cal(), 4);
    EXPECT_FLOAT_EQ(status.pAttRange_Cal(), 0.8f);
    // The cool time is the inverse of the speed: 1 / 1.25 = 0.8.
    EXPECT_FLOAT_EQ(status.pAttSpeed_CoolTime(), 0.8f);
    EXPECT_FLOAT_EQ(status.pCriChance_Cal(), 0.1f);
    EXPECT_FLOAT_EQ(status.pCriDmgRate_Cal(), 1.5f);
    EXPECT_FLOAT_EQ(status.pCriResistant_Cal(), 0.05f);
    EXPECT_FLOAT_EQ(status.pSkillAnimSpeed_Cal(), 1.0f);
    EXPECT_EQ(status._reinforceRate, 0);
}

TEST_F(BattleStatus, MonsterInitFillsTheBlockOrResetsItWithoutARow) {
    _104_enemy::Values row{};
    row._hp = 60;
    row._hp_ratio = 40;
    row._attack = 8;
    row._attack_ratio = 1.5f;
    row._ac = 1;
    row._ac_ratio = 0.3f;
    row._move_speed = 1.2f;
    Status status;
    // Growth is multiplied by the full level, 60 + 10 * 40 = 460. Unlike the weapon inits, this
    // one also sets current HP to the maximum, so a monster is ready to fight.
    status.Init_Monster(&row, 10);
    EXPECT_EQ(status._hpMax, 460);
    EXPECT_EQ(status._hp, 460);
    EXPECT_EQ(status._att, 23);
    EXPECT_EQ(status._def, 4);
    EXPECT_FLOAT_EQ(status.pMoveSpeed_Cal(), 1.2f);
    // A null row clears the block, so a reused Status does not keep the previous monster's
    // numbers.
    status.Init_Monster(nullptr, 10);
    EXPECT_EQ(status._hp, 0);
    EXPECT_EQ(status.pHpMax_Cal(), 0);
}

// Signed overflow and casting an out-of-range float to an integer are both undefined in C++, so
// the block has to clamp before it converts; a wrapped result could turn huge HP negative.
TEST_F(BattleStatus, HugeLevelsAndRatesSaturateInsteadOfOverflowing) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // A level product past 32 bits is kept exact.
    auto row = EgoRow();
    row._hp = 1;
    row._hp_ratio = 2000000000;
    Status ego;
    ego.Init_EgoWeapon(&row, 100, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ego._hpMax, 1 + 200000000000LL);
    // A monster level that overflows 64 bits holds at the limit.
    _104_enemy::Values monster{};
    // Half the limit times level 4 is about twice the limit, and the attack ratio of 1e30 lies far
    // beyond 64 bits even before the level is applied.
    monster._hp = 10;
    monster._hp_ratio = kMax / 2;
    monster._attack_ratio = 1e30f;
    Status big;
    big.Init_Monster(&monster, 4);
    EXPECT_EQ(big._hpMax, kMax);
    EXPECT_EQ(big._att, kMax);
    // Rates on a base near the limit hold at the limit too.
    big._hpRate = 10;
    // Even this small flat bonus would wrap if it were added to an already saturated product
    // without a check.
    big._hpAdd = 5;
    big._reinforceRate = 2;
    EXPECT_EQ(big.pHpMax_Cal(), kMax);
    big._attRate = 3;
    EXPECT_EQ(big.pAtt_Cal(), kMax);
}

TEST_F(BattleStatus, ACopyCarriesEveryField) {
    Status source;
    source._att = 42;
    source._criChance = 0.25f;
    source._reinforceRate = 0.3;
    Status copy(source);
    EXPECT_EQ(copy._att, 42);
    EXPECT_FLOAT_EQ(copy.pCriChance(), 0.25f);
    copy._att = 1;
    EXPECT_EQ(source._att, 42);
    // Init must also work on a block that holds values: the reinforce rate returns to 0 and the
    // penalty rate to its neutral 1.
    copy.Init();
    EXPECT_EQ(copy._reinforceRate, 0);
    EXPECT_EQ(copy.pHpPenaltyRate(), 1);
}

}  // namespace
