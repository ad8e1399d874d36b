// The mine's own state: the ticket refill one ticket a tick, the run clock on game time up
// to its limit, the level hit-point rule with its saturation, the server record whole or
// refused, and the local re-ranking walk.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/frame/Time.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "modes/mine/MineData.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "tables/_104_enemy.h"
#include "tables/_124_mine_level.h"

namespace {

// Two made-up enemies give the hit-point rule known inputs, whatever the built enemy table holds.
// The keys must not clash with its rows, since SetUp asserts that each Add succeeds.
constexpr int32_t kEnemy = 990001;      // _hp 1000, _hp_ratio 250
constexpr int32_t kHugeEnemy = 990002;  // grows past the 64-bit range
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();

// The fixture puts MineData in a real GameData with the built tables. Tests set the state through
// its setters or a server record, then advance it with Tick_Slow, UseTicket or a stage call and
// read it back. The player is named "Me", and the ranking tests look for that name to find the
// player's row.
class MineDataTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        Game().Init(true);
        Game().SetPlayerName("Me");
        _104_enemy::Values e{};
        e._key = kEnemy;
        e._hp = 1000;
        e._hp_ratio = 250;
        ASSERT_TRUE(_104_enemy::Add(e));
        e._key = kHugeEnemy;
        e._hp = 1000;
        e._hp_ratio = kI64Max / 2;
        ASSERT_TRUE(_104_enemy::Add(e));
    }
    void TearDown() override {
        // The time scale is global; a 0 or 2 left behind would distort the clocks of later tests.
        engine::Time::SetTimeScale(1);
        CleanWorld::TearDown();
    }
    static GameData& Game() { return GameData::Instance(); }
    static MineData& Mine() { return Game().pMineData(); }
    static MineRankingInfo Row(int32_t rank, const char* name, int64_t daily) {
        MineRankingInfo row;
        row._rank = rank;
        row._userName = name;
        row._damageDaily = daily;
        return row;
    }
};

TEST_F(MineDataTest, TheTablesGiveTheStartingTicketsThePeriodLessTheBoostAndTheRunLimit) {
    const MineData& mine = Mine();
    EXPECT_EQ(mine.pTicket(), _101_global_value::Value1(MineData::kTicketKey));
    EXPECT_EQ(mine.pTicketMin(), mine.pTicket());
    EXPECT_EQ(mine.pTicketMax(), mine.pTicket());
    // Nothing here shortens the refill, so the period equals the table value in full.
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTimeMax(),
                     static_cast<double>(_101_global_value::Value1(MineData::kRefillKey)));
    EXPECT_DOUBLE_EQ(mine.pPlayTime_Max(), 60.0);
    ASSERT_NE(mine.pLevel(), nullptr);
    EXPECT_EQ(mine.pLevel()->_key, 1);
    EXPECT_EQ(mine.pLevelHp(), mine.pLevelHpMax());
}

TEST_F(MineDataTest, TheRefillAddsAtMostOneTicketATickAndCarriesTheOvershoot) {
    MineData& mine = Mine();
    mine.pTicketMax(5);
    mine.pTicketRefreshTimeMax(3600);

    mine.pTicket(4);
    mine.pTicketRefreshTime(0.1);
    // 0.1 - 0.25 leaves -0.15. The ticket is granted and a full period is added to the remainder,
    // giving 3599.85, so time past zero is not lost.
    mine.Tick_Slow(0.25);
    EXPECT_EQ(mine.pTicket(), 5);
    EXPECT_NEAR(mine.pTicketRefreshTime(), 3600 - 0.15, 1e-9);

    // Back from the background: one ticket per tick while the clock stays negative.
    mine.pTicket(2);
    mine.pTicketRefreshTime(100);
    // The clock goes from 100 to -10000, then one period is added: -6400 and a single ticket. The
    // next two ticks take it to -2800.25 and 799.5, granting one ticket each, and at the maximum
    // of 5 the clock stops.
    mine.Tick_Slow(10100);
    EXPECT_EQ(mine.pTicket(), 3);
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTime(), -6400);
    mine.Tick_Slow(0.25);
    EXPECT_EQ(mine.pTicket(), 4);
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTime(), -2800.25);
    mine.Tick_Slow(0.25);
    EXPECT_EQ(mine.pTicket(), 5);
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTime(), 799.5);
    mine.Tick_Slow(0.25);
    EXPECT_EQ(mine.pTicket(), 5);
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTime(), 799.5);

    // Extra tickets above the maximum freeze the clock.
    mine.pTicket(7);
    mine.Tick_Slow(500);
    EXPECT_EQ(mine.pTicket(), 7);
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTime(), 799.5);
    EXPECT_DOUBLE_EQ(mine.GetRemainTimeFullTicket(), 0);

    mine.pTicket(2);
    mine.pTicketRefreshTime(1200);
    // 1200 seconds to the third ticket, plus two whole periods for the fourth and fifth: 1200 +
    // 2·3600 = 8400.
    EXPECT_DOUBLE_EQ(mine.GetRemainTimeFullTicket(), 8400);
}

TEST_F(MineDataTest, UsingTheLastFreeSlotRestartsTheRefillClock) {
    MineData& mine = Mine();
    mine.pTicketMax(5);
    mine.pTicketRefreshTimeMax(3600);
    mine.pTicket(5);
    mine.pTicketRefreshTime(12);
    // At the maximum the clock is frozen, here at 12. Spending from full starts a new period, or
    // the ticket would be back after 12 seconds. The second use finds the refill already running
    // and leaves its 12 alone.
    mine.UseTicket();
    EXPECT_EQ(mine.pTicket(), 4);
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTime(), 3600);
    mine.pTicketRefreshTime(12);
    mine.UseTicket();
    EXPECT_EQ(mine.pTicket(), 3);
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTime(), 12);
    mine.pTicket(0);
    // With no ticket left the call changes nothing, so the count cannot go negative.
    mine.UseTicket();
    EXPECT_EQ(mine.pTicket(), 0);
}

TEST_F(MineDataTest, TheRunClockRunsOnGameTimeAndStopsAtTheLimitExactly) {
    MineData& mine = Mine();
    mine.OnStartStage();
    engine::Time::SetTimeScale(2);
    mine.Tick_Slow(29.95);
    EXPECT_NEAR(mine.pPlayTime_Cur(), 59.9, 1e-9);
    // At scale 2 this adds 0.5 to 59.9. The sum of 60.4 is cut to the limit itself, hence an exact
    // comparison.
    mine.Tick_Slow(0.25);
    EXPECT_EQ(mine.pPlayTime_Cur(), mine.pPlayTime_Max());
    // A paused game holds it.
    mine.InitPlayTime();
    engine::Time::SetTimeScale(0);
    mine.Tick_Slow(5);
    EXPECT_EQ(mine.pPlayTime_Cur(), 0);
    // Once the stage has ended, ticks no longer move the run clock, even at normal speed.
    mine.OnEndStage();
    engine::Time::SetTimeScale(1);
    mine.Tick_Slow(5);
    EXPECT_EQ(mine.pPlayTime_Cur(), 0);
}

TEST_F(MineDataTest, RunDamageCountsPerSlotAndIgnoresSlotsOutsideTheSix) {
    MineData& mine = Mine();
    mine.OnStartStage();
    mine.AddPlayDamage(0, 500);
    mine.AddPlayDamage(5, 20);
    mine.AddPlayDamage(6, 999);
    mine.AddPlayDamage(-1, 999);
    // Slot 5 already holds 20, so this sum would overflow. Both the slot and the run total stop at
    // the 64-bit maximum instead.
    mine.AddPlayDamage(5, kI64Max);
    EXPECT_EQ(mine.GetWeaponDamage(0), 500);
    EXPECT_EQ(mine.GetWeaponDamage(5), kI64Max);
    EXPECT_EQ(mine.GetWeaponDamage(6), 0);
    EXPECT_EQ(mine.pPlayDamage(), kI64Max);
    mine.OnStartStage();
    EXPECT_EQ(mine.pPlayDamage(), 0);
    EXPECT_EQ(mine.GetWeaponDamage(0), 0);
}

TEST_F(MineDataTest, TheLevelRuleRoundsToTheLevelAndSaturatesInsteadOfWrapping) {
    struct Case {
        int32_t key, enemy;
        int64_t hp;
    };
    // The enemy's hp grows by 250 for each level past the first, then drops to a multiple of the
    // level: level 4 gives 1750, cut to 1748. Key 0 yields the plain 1000. A saturated value is
    // rounded as well, so level 5 ends 2 below the 64-bit maximum, while level 7 divides it
    // evenly.
    for (const Case& c : {Case{3, kEnemy, 1500}, Case{4, kEnemy, 1748}, Case{0, kEnemy, 1000},
                          Case{5, kHugeEnemy, kI64Max / 5 * 5}, Case{7, 1, kI64Max / 7 * 7}}) {
        _124_mine_level::Values level{};
        level._key = c.key;
        level._enemy = c.enemy;
        EXPECT_EQ(MineData::LevelHpMax(level), c.hp) << "level " << c.key << " enemy " << c.enemy;
    }
}

TEST_F(MineDataTest, TheServerRecordLoadsWholeOrNotAtAll) {
    MineData& mine = Mine();
    MineData::Record r;
    r.cur_day_crypto = 77;
    r.ticket = 2;
    r.ticket_max = 5;
    r.ticket_refresh_time_cycle = 3600;
    r.mine_data_key = 0;  // a fresh account: level 1
    r.mine_hp = 0;        // a fresh level: full
    r.damage_best = 900;
    r.damage_day = 40;
    r.crypto = 5;
    ASSERT_TRUE(mine.Init(r, 600));
    EXPECT_TRUE(mine.pIsAskMineInfo());
    EXPECT_EQ(mine.pLevel()->_key, 1);
    EXPECT_EQ(mine.pLevelHp(), mine.pLevelHpMax());
    // The second argument is time already spent in the refill cycle: 3600 - 600 leaves 3000.
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTime(), 3000);

    r.mine_data_key = 4;
    r.mine_hp = 123;
    ASSERT_TRUE(mine.Init(r, 0));
    EXPECT_EQ(mine.pLevel()->_key, 4);
    EXPECT_EQ(mine.pLevelHp(), 123);

    // A level the tables lack leaves everything as it was.
    mine.pIsAskMineInfo(false);
    // The ticket and best damage differ from the loaded values, and the flag is lowered first, so
    // a write made before the level lookup fails would show up in the checks.
    MineData::Record bad = r;
    bad.mine_data_key = 100000;
    bad.ticket = 9;
    bad.damage_best = 1;
    EXPECT_FALSE(mine.Init(bad, 0));
    EXPECT_EQ(mine.pLevel()->_key, 4);
    EXPECT_EQ(mine.pLevelHp(), 123);
    EXPECT_EQ(mine.pTicket(), 2);
    EXPECT_EQ(mine.pBestDamage(), 900);
    EXPECT_FALSE(mine.pIsAskMineInfo());
}

TEST_F(MineDataTest, TheRankingWalkPlacesThePlayerByTodaysDamage) {
    struct Case {
        const char* what;
        std::vector<MineRankingInfo> rows;
        int64_t dayDamage;
        std::vector<std::pair<int32_t, std::string>> after;  // rank, name
        int32_t myRanking;
        int64_t myDaily;  // the player's row's daily damage afterwards
    };
    // The rows are out of rank order on purpose; the walk has to order them by rank.
    const std::vector<MineRankingInfo> three = {Row(2, "Me", 300), Row(1, "A", 500), Row(3, "B", 200)};
    std::vector<MineRankingInfo> five, twenty;
    for (int32_t r = 1; r <= 5; ++r) five.push_back(Row(r, ("P" + std::to_string(r)).c_str(), 1000));
    // Damage falls by one per rank, so P19 holds 981 and P20 holds 980. A player with 981 ties
    // with P19 and goes below it, pushing P20 to 21.
    for (int32_t r = 1; r <= 20; ++r) twenty.push_back(Row(r, ("P" + std::to_string(r)).c_str(), 1000 - r));
    std::vector<std::pair<int32_t, std::string>> twentyAfter;
    for (int32_t r = 1; r <= 19; ++r) twentyAfter.push_back({r, "P" + std::to_string(r)});
    twentyAfter.push_back({20, "Me"});
    twentyAfter.push_back({21, "P20"});
    const Case cases[] = {
        {"overtakes the first", three, 600, {{1, "Me"}, {2, "A"}, {3, "B"}}, 1, 600},
        {"keeps its place and the larger damage", three, 250, {{1, "A"}, {2, "Me"}, {3, "B"}}, 0, 300},
        {"appended after a short list",
         five,
         10,
         {{1, "P1"}, {2, "P2"}, {3, "P3"}, {4, "P4"}, {5, "P5"}, {6, "Me"}},
         6,
         10},
        {"inserted into a full list", twenty, 981, twentyAfter, 20, 981},
    };
    for (const Case& c : cases) {
        MineData& mine = Mine();
        // Mine is the same object in every case, so it is reset before the next list goes in.
        mine.Init();
        mine.pDayDamage(c.dayDamage);
        mine.Init_Ranking(c.rows, 0, 0);
        mine.RefreshRank();
        std::vector<std::pair<int32_t, std::string>> got;
        int64_t myDaily = -1;
        for (const auto& row : mine.pRankingInfos()) {
            got.push_back({row._rank, row._userName});
            if (row._userName == "Me") myDaily = row._damageDaily;
        }
        EXPECT_EQ(got, c.after) << c.what;
        EXPECT_EQ(mine.pMyRanking(), c.myRanking) << c.what;
        EXPECT_EQ(myDaily, c.myDaily) << c.what;
    }
    // A full list without the player gets no row appended.
    Mine().Init();
    // A damage of 1 is below all twenty rows, the last of which has 980, so there is no place to
    // insert the player.
    Mine().pDayDamage(1);
    Mine().Init_Ranking(twenty, 0, 0);
    Mine().RefreshRank();
    EXPECT_EQ(Mine().pRankingInfos().size(), 20u);
}

TEST_F(MineDataTest, ADayChangeEmptiesTheRankingAndWithholdsTheRewardUntilTheServerSays) {
    MineData& mine = Mine();
    mine.Init_Ranking({Row(1, "A", 5)}, 1, 0);
    mine.pIsAskMineInfo(true);
    mine.pDayDamage(70);
    mine.OnChangeDay();
    EXPECT_FALSE(mine.pIsAskMineInfo());
    EXPECT_TRUE(mine.pRankingInfos().empty());
    // Marking the reward as taken is what withholds it. The day's damage is left at 70.
    EXPECT_TRUE(mine.pIsTakenRankingReward());
    EXPECT_EQ(mine.pDayDamage(), 70);
    // Asked again only once the first 4200 s of the day are over.
    EXPECT_TRUE(mine.IsRankingFresh(82500));
    EXPECT_FALSE(mine.IsRankingFresh(80000));
}

}  // namespace
