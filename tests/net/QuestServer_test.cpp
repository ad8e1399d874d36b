// The devserver's quests spoken raw: claims judged on the account's record, refusals that
// keep it, progress bounded by the work a batch reports, and the periods on the server day.
#include <gtest/gtest.h>

#include "fixtures/DevServerApi.h"

namespace {

using testing_support::SyncBatch;

constexpr std::int64_t kDailyCompose = 127006;
constexpr std::int64_t kDailyProduction = 127007;  // gold 1000 at 10
constexpr std::int64_t kWeeklyMaze = 127009;
constexpr std::int64_t kAchEndless = 127016;
constexpr std::int64_t kWeeklyRebirth = 127012;
constexpr std::int64_t kAchRebirth = 127020;
constexpr std::int64_t kAchEgoProduction = 127026;

class QuestServerTest : public testing_support::DevServerApiTest {
protected:
    void SetUp() override {
        // An ASSERT inside a helper leaves only that helper, so calls whose failure must end the
        // test are wrapped in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NO_FATAL_FAILURE(SetUpDevice("quest-"));
        // Midweek, an hour before midnight; the clock stands still.
        MustControl("server_day", {{"remain", "3600"}});
        quests = Api({{"cmd", "/get_quest"}});
        ASSERT_EQ(quests.value("status", 0), 1) << quests.dump();
    }
    void TearDown() override {
        // SetUp stopped the server's clock; it is set running again before the base class tears
        // down.
        MustControl("server_day", {{"run", "1"}});
        DevServerApiTest::TearDown();
    }
    // Reads the reply saved in SetUp, not the server's present day. After a test moves the clock
    // past midnight, the new stamp is therefore Day() + 1.
    std::int64_t Day() const { return quests["quest"]["daily_date_crypto"].get<std::int64_t>(); }
    // Looks a quest up by key in one group of a /get_quest reply and returns a null Json if the
    // group lacks it.
    static Json Entry(const Json& q, const char* group, std::int64_t key) {
        for (const auto& e : q[group])
            if (e["data_key"] == key) return e;
        return Json();
    }
    Json Claim(const char* cmd, Json keys, std::int64_t stamp) {
        // Compared as std::string because == on two char pointers would compare addresses. The
        // result picks the name of the stamp field; any command but the daily one sends the weekly
        // name.
        const bool daily = std::string(cmd) == "/complete_quest_daily";
        return Api(
            {{"cmd", cmd}, {"data_keys", keys}, {daily ? "daily_date_crypto" : "weekly_date_crypto", stamp}});
    }
    // Quest changes are flat lists of key and delta in turn, so [127020, 1, 127026, 1] is one step
    // for each of two quests.
    Json Sync(const Json& changes) {
        Json r = Api({{"cmd", "/sync_infos"}, {"infos", Json::array({SyncBatch(nextSync, changes)})}});
        // Only an accepted batch uses up its number; after a refusal the next batch goes out under
        // the same one.
        if (r.value("status", 0) == 1) ++nextSync;
        return r;
    }
    // A missing field reads as -1, which cannot be mistaken for an empty purse of 0.
    std::int64_t Gold() { return Player()["asset"].value("gold", std::int64_t{-1}); }
    // A rebirth from stage 100, the server's own work.
    void Rebirth() {
        MustControl("set_stage", {{"cur", "100"}, {"best", "100"}});
        const Json reborn = Api({{"cmd", "/rebirth"},
                                 {"is_double_reward", 0},
                                 {"add_soul", 0},
                                 {"passive_rate", 0},
                                 {"ability_rate", 0},
                                 {"magnet_buff_rate", 0.1}});  // the first tier's 10 %
        ASSERT_EQ(reborn.value("status", 0), 1) << reborn.dump();
    }
    // The /get_quest reply from before the test's own work; it is not refreshed later.
    Json quests;
};

TEST_F(QuestServerTest, ADailyClaimPaysOnceAndEveryForgedClaimKeepsTheAccount) {
    ASSERT_NO_FATAL_FAILURE(
        MustControl("quest", {{"data_key", std::to_string(kDailyProduction)}, {"progress", "10"}}));
    const std::int64_t gold = Gold();
    // The whole daily list is kept, so a refusal that changed any entry of it would show, not just
    // the claimed one.
    const Json held = Api({{"cmd", "/get_quest"}})["dailys"];
    // A claim stands or falls as a whole: one unfinished or repeated key refuses it, and the
    // finished quest beside it is not paid either. The old stamp has a status of its own, and the
    // other six cases share one.
    const struct {
        const char* what;
        Json keys;
        std::int64_t stamp;
        std::int64_t status;
    } refused[] = {
        {"yesterday's stamp", Json::array({kDailyProduction}), Day() - 1, -109002996},
        {"not done", Json::array({kDailyCompose}), Day(), -109002995},
        {"repeated", Json::array({kDailyProduction, kDailyProduction}), Day(), -109002995},
        {"not a daily", Json::array({kWeeklyMaze}), Day(), -109002995},
        {"one of two not done", Json::array({kDailyProduction, kDailyCompose}), Day(), -109002995},
        {"the complete-all before its group", Json::array({127001}), Day(), -109002995},
        {"no keys", Json::array(), Day(), -109002995},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Claim("/complete_quest_daily", c.keys, c.stamp).value("status", 0), c.status);
        EXPECT_EQ(Gold(), gold);
        EXPECT_EQ(Api({{"cmd", "/get_quest"}})["dailys"], held);
    }
    const Json before = Api({{"cmd", "/get_quest"}});
    EXPECT_FALSE(Entry(before, "dailys", kDailyProduction)["taken"].get<bool>());
    // The same key that stood in several refused claims is now paid, so none of them used it up.
    EXPECT_EQ(Claim("/complete_quest_daily", Json::array({kDailyProduction}), Day()).value("status", 0), 1);
    EXPECT_EQ(Gold(), gold + 1000);
    EXPECT_TRUE(Entry(Api({{"cmd", "/get_quest"}}), "dailys", kDailyProduction)["taken"].get<bool>());
    // The quest's progress still meets its target, so it is the taken mark that refuses this
    // second claim, and the gold stays where the first one left it.
    EXPECT_EQ(Claim("/complete_quest_daily", Json::array({kDailyProduction}), Day()).value("status", 0),
              -109002995)
        << "taken once";
    EXPECT_EQ(Gold(), gold + 1000);
}

TEST_F(QuestServerTest, AnEndlessAchievementGivesAtMostAHundredLevelsATake) {
    // 127016: stage clears, no last level, 20 a take at taken level 0: 150 levels in 3000.
    const std::string key = std::to_string(kAchEndless);
    // 3000 / 20 is 150 levels, more than one take may give. The take pays 100 of them and uses 100
    // * 20 = 2000 progress, so 1000 stays for later.
    ASSERT_NO_FATAL_FAILURE(MustControl("quest", {{"data_key", key}, {"progress", "3000"}}));
    const std::int64_t gem = Player()["asset"].value("gem", std::int64_t{-1});
    const Json r = Api({{"cmd", "/complete_quest_achievements"}, {"data_keys", Json::array({kAchEndless})}});
    ASSERT_EQ(r.value("status", 0), 1) << r.dump();
    const Json after = Entry(Api({{"cmd", "/get_quest"}}), "achievements", kAchEndless);
    EXPECT_EQ(after["progress"], 1000);
    // The take is paid out of the progress; the taken level does not rise, so the next level still
    // costs 20.
    EXPECT_EQ(after["taken_level"], 0);
    // Each level pays 50 + 10 gems, so the 100 levels bring 6000.
    EXPECT_EQ(Player()["asset"].value("gem", std::int64_t{-1}), gem + 100 * (50 + 10));
    // The single form takes one level; below the target it is refused and changes nothing.
    EXPECT_EQ(Api({{"cmd", "/complete_quest_achievement"}, {"data_key", kAchEndless}}).value("status", 0), 1);
    // 19 is one short of the 20 a level needs. Both forms must refuse it, and the 19 must still be
    // there afterwards.
    ASSERT_NO_FATAL_FAILURE(MustControl("quest", {{"data_key", key}, {"progress", "19"}}));
    EXPECT_NE(Api({{"cmd", "/complete_quest_achievement"}, {"data_key", kAchEndless}}).value("status", 0), 1);
    EXPECT_NE(Api({{"cmd", "/complete_quest_achievements"}, {"data_keys", Json::array({kAchEndless})}})
                  .value("status", 0),
              1);
    EXPECT_EQ(Entry(Api({{"cmd", "/get_quest"}}), "achievements", kAchEndless)["progress"], 19);
}

TEST_F(QuestServerTest, BatchProgressIsBoundedByItsWorkAndANegativeDeltaRefusesIt) {
    // An empty batch goes first, so the batches under test are not the first of the account; that
    // case has its own test below.
    ASSERT_EQ(Sync({}).value("status", 0), 1);
    // No weapon made: the Production delta counts for nothing.
    ASSERT_EQ(Sync({{"quest_daily", Json::array({kDailyProduction, 5})}}).value("status", 0), 1);
    // The batch was accepted with status 1, so a delta beyond the reported work is cut down, here
    // from 5 to 0, and not refused.
    EXPECT_EQ(Entry(Api({{"cmd", "/get_quest"}}), "dailys", kDailyProduction)["progress"], 0);
    // A negative delta is not cut to zero like an excessive one: it refuses the whole batch.
    const Json refused = Sync({{"quest_daily", Json::array({kDailyCompose, -1})}});
    EXPECT_EQ(refused.value("status", 0), -101001002) << refused.dump();
}

// The quests came down at the title; a rebirth and a new ego weapon before the first batch
// count as work done later does.
TEST_F(QuestServerTest, WorkDoneBeforeTheFirstBatchBoundsItsProgressToo) {
    ASSERT_NO_FATAL_FAILURE(Rebirth());
    MustControl("grant_ego_weapon", {{"key", "103201"}});
    // No batch has been sent yet, so the rebirth and the weapon above lie before the first one,
    // and each must still cover one step here.
    const Json synced = Sync({{"quest_weekly", Json::array({kWeeklyRebirth, 1})},
                              {"quest_achievement", Json::array({kAchRebirth, 1, kAchEgoProduction, 1})}});
    ASSERT_EQ(synced.value("status", 0), 1) << synced.dump();
    const Json after = Api({{"cmd", "/get_quest"}});
    EXPECT_EQ(Entry(after, "weeklys", kWeeklyRebirth)["progress"], 1);
    EXPECT_EQ(Entry(after, "achievements", kAchRebirth)["progress"], 1);
    EXPECT_EQ(Entry(after, "achievements", kAchEgoProduction)["progress"], 1);
    // Counted once: the next batch's claim of the same work finds none left.
    ASSERT_EQ(Sync({{"quest_weekly", Json::array({kWeeklyRebirth, 1})}}).value("status", 0), 1);
    EXPECT_EQ(Entry(Api({{"cmd", "/get_quest"}}), "weeklys", kWeeklyRebirth)["progress"], 1);
}

// The client counts the server's own work when the answer comes, so a batch that went out
// meanwhile claims none of it: the next batch's claim still counts, once.
TEST_F(QuestServerTest, TheServersOwnWorkClaimedABatchLaterCountsOnce) {
    ASSERT_EQ(Sync({}).value("status", 0), 1);
    ASSERT_NO_FATAL_FAILURE(Rebirth());
    MustControl("grant_ego_weapon", {{"key", "103201"}});
    // Claims nothing although the work is already done. The server must keep that work open for
    // the next batch and not write it off here.
    ASSERT_EQ(Sync({}).value("status", 0), 1) << "the batch that went out while the answers came";
    const Json claim = {{"quest_daily", Json::array({kDailyCompose, 1})},
                        {"quest_weekly", Json::array({kWeeklyRebirth, 1})},
                        {"quest_achievement", Json::array({kAchRebirth, 1, kAchEgoProduction, 1})}};
    // The first round takes each progress from 0 to 1. The second sends the same claim, which is
    // accepted but finds no work left, so the same checks hold in both rounds.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "claimed a batch later" : "claimed again");
        ASSERT_EQ(Sync(claim).value("status", 0), 1);
        const Json after = Api({{"cmd", "/get_quest"}});
        EXPECT_EQ(Entry(after, "dailys", kDailyCompose)["progress"], 1);
        EXPECT_EQ(Entry(after, "weeklys", kWeeklyRebirth)["progress"], 1);
        EXPECT_EQ(Entry(after, "achievements", kAchRebirth)["progress"], 1);
        EXPECT_EQ(Entry(after, "achievements", kAchEgoProduction)["progress"], 1);
    }
}

TEST_F(QuestServerTest, ARolledDayIsAnnouncedOnceAndItsPairsAreDropped) {
    ASSERT_NO_FATAL_FAILURE(
        MustControl("quest", {{"data_key", std::to_string(kDailyCompose)}, {"progress", "4"}}));
    ASSERT_NO_FATAL_FAILURE(
        MustControl("quest", {{"data_key", std::to_string(kWeeklyMaze)}, {"progress", "3"}}));
    EXPECT_EQ(Api({{"cmd", "/refresh_quest"}}).value("status", 0), -109006996) << "nothing rolled";
    // The clock stood 3600 s before midnight, so 3700 s puts it 100 s into the new day, the passed
    // time checked below.
    ASSERT_NO_FATAL_FAILURE(MustControl("server_day", {{"advance", "3700"}}));  // past midnight
    // The delta goes out after midnight without the client knowing of the new day. It belongs to
    // the old one, so the progress ends at 0, neither 5 nor 1.
    const Json r = Sync({{"quest_daily", Json::array({kDailyCompose, 1})}});
    ASSERT_EQ(r.value("status", 0), 1) << r.dump();
    EXPECT_EQ(r.value("is_quest_daily_refreshed", 0), 1);
    EXPECT_EQ(r.value("quest_date_daily_crypto", std::int64_t{0}), Day() + 1);
    EXPECT_EQ(r.value("quest_passed_time_daily", std::int64_t{-1}), 100);
    const Json after = Api({{"cmd", "/get_quest"}});
    EXPECT_EQ(Entry(after, "dailys", kDailyCompose)["progress"], 0)
        << "restarted, the old day's pair dropped";
    // A Monday may start a week here too; the weekly survives exactly when no week rolled.
    if (r.value("is_quest_weekly_refreshed", 0) == 0) {
        EXPECT_EQ(Entry(after, "weeklys", kWeeklyMaze)["progress"], 3);
    }
    // The default of 1 makes a reply without the field fail, so the server has to say 0 outright.
    EXPECT_EQ(Sync({}).value("is_quest_daily_refreshed", 1), 0) << "told once";
}

TEST_F(QuestServerTest, TheResetRequestRestartsBothGroupsWhenAPeriodRolled) {
    ASSERT_NO_FATAL_FAILURE(
        MustControl("quest", {{"data_key", std::to_string(kWeeklyMaze)}, {"progress", "3"}}));
    ASSERT_NO_FATAL_FAILURE(MustControl("server_day", {{"advance", "3700"}}));
    const Json r = Api({{"cmd", "/refresh_quest"}});
    ASSERT_EQ(r.value("status", 0), 1) << r.dump();
    EXPECT_EQ(r["quest"]["daily_date_crypto"], Day() + 1);
    // Only the day is certain to have rolled, yet the weekly progress of 3 is gone too. A batch
    // that notices the new day restarts the daily group alone unless the week rolled as well.
    EXPECT_EQ(Entry(Api({{"cmd", "/get_quest"}}), "weeklys", kWeeklyMaze)["progress"], 0) << "both groups";
    // The first request used up the roll, so the second is answered as if nothing had rolled.
    EXPECT_EQ(Api({{"cmd", "/refresh_quest"}}).value("status", 0), -109006996);
}

}  // namespace
