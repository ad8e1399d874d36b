// The devserver's missions spoken raw: reports and takes judged on the account's own record
// and weapons, refusals that keep it, both graduations once, the hard deltas of the sync
// behind their gate and bounds, and the beginner maker's two weapons.
#include <gtest/gtest.h>

#include "fixtures/DevServerApi.h"

namespace {

using testing_support::SyncBatch;

constexpr std::int64_t kCompleteRefused = -134001001;
constexpr std::int64_t kTakeRefused = -134002001;
constexpr std::int64_t kHardTakeRefused = -134003001;
constexpr std::int64_t kGraduationRefused = -134004001;
constexpr std::int64_t kHardGraduationRefused = -134005001;
constexpr std::int64_t kSyncInvalid = -101001002;
constexpr std::int64_t kHardCompose = 140011;
constexpr std::int64_t kHardCoupon = 140050;
constexpr std::int64_t kHardStageBest = 140015;

class MissionServerTest : public testing_support::DevServerApiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpDevice("mission-"));
        // A new account's ego weapon would do the weapon missions: none here.
        MustControl("clear_weapons");
        ASSERT_EQ(Player().value("status", 0), 1);
    }
    Json Complete(std::int64_t key) { return Api({{"cmd", "/mission_complete"}, {"mission_id", key}}); }
    Json Take(std::int64_t key, Json unlocks) {
        return Api({{"cmd", "/mission_take_reward"}, {"mission_id", key}, {"unlock_contents", unlocks}});
    }
    void Taken(std::initializer_list<int> keys) {
        for (int k : keys) MustControl("set_guide_missions", {{"key", std::to_string(k)}, {"taken", "1"}});
    }
    Json Sync(const Json& changes) {
        Json r = Api({{"cmd", "/sync_infos"}, {"infos", Json::array({SyncBatch(nextSync, changes)})}});
        if (r.value("status", 0) == 1) ++nextSync;
        return r;
    }
    // What the refusals must leave as it was.
    Json Account() {
        Json p = Player();
        return Json{{"missions", p["missions"]},
                    {"hard", p["mission_hard"]},
                    {"graduation", p["mission_graduation"]},
                    {"hard_graduation", p["mission_hard_graduation"]},
                    {"asset", p["asset"]},
                    {"locks", p["contents_lock"]},
                    {"weapons", Weapons()}};
    }
    std::int64_t HardProgress(std::int64_t key) {
        const Json p = Player();
        for (const auto& e : p["mission_hard"])
            if (e["mission_id"] == key) return e["progress"].get<std::int64_t>();
        return -1;
    }
    bool Locked(std::int64_t content) {
        const Json p = Player();
        for (const auto& e : p["contents_lock"])
            if (e["contents_id"] == content) return e["is_lock"].get<bool>();
        return true;
    }
};

TEST_F(MissionServerTest, AReportCountsOnlyWhatTheAccountShowsAndAForgedOneKeepsIt) {
    struct Refused {
        const char* what;
        Json request;
    };
    Json held = Account();
    const Refused early[] = {
        {"a closed mission", {{"cmd", "/mission_complete"}, {"mission_id", 5}}},
        {"mission 2", {{"cmd", "/mission_complete"}, {"mission_id", 2}}},
        {"a class-complete mission", {{"cmd", "/mission_complete"}, {"mission_id", 1}}},
        {"no such mission", {{"cmd", "/mission_complete"}, {"mission_id", 99}}},
        {"no mission id", {{"cmd", "/mission_complete"}}},
    };
    for (const auto& c : early) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Api(c.request).value("status", 0), kCompleteRefused);
        EXPECT_EQ(Account(), held);
    }
    Taken({2, 3, 4});
    held = Account();
    EXPECT_EQ(Complete(5).value("status", 0), kCompleteRefused) << "no weapon of index 3";
    EXPECT_EQ(Account(), held);
    MustControl("grant_normal_weapon", {{"index", "3"}});
    EXPECT_EQ(Complete(5).value("status", 0), 1);
    EXPECT_EQ(Complete(5).value("status", 0), kCompleteRefused) << "complete already";
    // The screens' missions are taken as told once open.
    Taken({5, 6, 7, 8, 9, 1, 11, 12});
    EXPECT_EQ(Complete(13).value("status", 0), 1);
}

TEST_F(MissionServerTest, ATakePaysOnceWithExactlyTheContentsItOpens) {
    Taken({2, 3, 4});
    MustControl("grant_normal_weapon", {{"index", "3"}});
    ASSERT_EQ(Complete(5).value("status", 0), 1);
    // Mission 5 opens contents 7 and 30, in table order.
    const Json held = Account();
    for (const Json& wrong :
         {Json::array({7}), Json::array({30, 7}), Json::array({7, 30, 1}), Json::array()}) {
        SCOPED_TRACE(wrong.dump());
        EXPECT_EQ(Take(5, wrong).value("status", 0), kTakeRefused);
        EXPECT_EQ(Account(), held);
    }
    const std::int64_t gems = Player()["asset"]["gem"].get<std::int64_t>();
    EXPECT_EQ(Take(5, Json::array({7, 30})).value("status", 0), 1);
    EXPECT_EQ(Player()["asset"]["gem"].get<std::int64_t>(), gems + 50);
    EXPECT_FALSE(Locked(7));
    EXPECT_FALSE(Locked(30));
    EXPECT_EQ(Take(5, Json::array({7, 30})).value("status", 0), kTakeRefused) << "taken already";
    // The class-complete mission: complete once its eight others are taken.
    EXPECT_EQ(Take(1, Json::array()).value("status", 0), kTakeRefused);
    Taken({6, 7, 8, 9});
    EXPECT_EQ(Take(1, Json::array()).value("status", 0), 1);
}

TEST_F(MissionServerTest, GraduationsComeOnceAfterEveryRewardWithAnOfferedWeapon) {
    auto graduate = [this](std::int64_t key) {
        return Api({{"cmd", "/take_mission_graduation"}, {"weapon_data_key", key}});
    };
    Json held = Account();
    EXPECT_EQ(graduate(103010).value("status", 0), kGraduationRefused) << "rewards open";
    MustControl("set_guide_missions", {{"complete_through", "27"}});
    held = Account();
    EXPECT_EQ(graduate(103999).value("status", 0), kGraduationRefused) << "not offered";
    EXPECT_EQ(graduate(103101).value("status", 0), kGraduationRefused) << "not offered";
    EXPECT_EQ(Account(), held);
    const Json got = graduate(103010);
    ASSERT_EQ(got.value("status", 0), 1) << got.dump();
    const std::int64_t id = got["ego_server_id"].get<std::int64_t>();
    bool owned = false;
    const Json weapons = Weapons();
    for (const auto& e : weapons["ego_weapons"]["array"])
        owned = owned || e.value("id", std::int64_t{0}) == id;
    EXPECT_TRUE(owned);
    EXPECT_TRUE(Player()["mission_graduation"]["is_done"].get<bool>());
    EXPECT_EQ(graduate(103002).value("status", 0), kGraduationRefused) << "once";

    // Hard: a reward below its condition, an open reward, then all taken.
    auto hardTake = [this](std::int64_t key) {
        return Api({{"cmd", "/mission_hard_take_reward"}, {"mission_id", key}});
    };
    auto hardGraduate = [this](std::int64_t key) {
        return Api({{"cmd", "/take_mission_hard_graduation"}, {"reward_key", key}});
    };
    EXPECT_EQ(hardTake(kHardCompose).value("status", 0), kHardTakeRefused);
    MustControl("set_hard_mission", {{"key", std::to_string(kHardCompose)}, {"progress", "100"}});
    const std::int64_t gems = Player()["asset"]["gem"].get<std::int64_t>();
    EXPECT_EQ(hardTake(kHardCompose).value("status", 0), 1);
    EXPECT_EQ(Player()["asset"]["gem"].get<std::int64_t>(), gems + 300);
    EXPECT_EQ(hardTake(kHardCompose).value("status", 0), kHardTakeRefused) << "once";
    held = Account();
    EXPECT_EQ(hardGraduate(1).value("status", 0), kHardGraduationRefused) << "rewards open";
    EXPECT_EQ(Account(), held);
    const Json player = Player();
    for (const auto& e : player["mission_hard"])
        MustControl("set_hard_mission",
                    {{"key", std::to_string(e["mission_id"].get<std::int64_t>())}, {"taken", "1"}});
    EXPECT_EQ(hardGraduate(9).value("status", 0), kHardGraduationRefused) << "no such reward";
    const Json hard = hardGraduate(2);
    ASSERT_EQ(hard.value("status", 0), 1) << hard.dump();
    EXPECT_EQ(hard["egoDataKey"], 103250);
    EXPECT_GT(hard["egoID"].get<std::int64_t>(), id);
    EXPECT_EQ(hardGraduate(2).value("status", 0), kHardGraduationRefused) << "once";
}

TEST_F(MissionServerTest, HardDeltasCountFromTheGateStageWithinTheWorkSeen) {
    MustControl("grant_normal_weapon", {{"index", "0"}, {"count", "6"}});
    const Json merges = Json::array({10, 21, 10, 21});  // two merges of index 0
    MustControl("set_stage", {{"cur", "49"}, {"best", "49"}});
    ASSERT_EQ(Sync({{"nor_weapon_changes", merges}, {"hard_mission", {kHardCompose, 2}}}).value("status", 0),
              1);
    EXPECT_EQ(HardProgress(kHardCompose), 0) << "below the gate";

    MustControl("set_stage", {{"cur", "50"}, {"best", "50"}});
    ASSERT_EQ(Sync({{"nor_weapon_changes", Json::array({10, 21})}, {"hard_mission", {kHardCompose, 5}}})
                  .value("status", 0),
              1);
    EXPECT_EQ(HardProgress(kHardCompose), 1) << "one merge seen";
    // A record kind rises no higher than the record the server holds.
    ASSERT_EQ(Sync({{"hard_mission", {kHardStageBest, 80}}}).value("status", 0), 1);
    EXPECT_EQ(HardProgress(kHardStageBest), 50) << "the best stage";

    const Json held = Account();
    for (const Json& pairs :
         {Json::array({kHardCompose, -1}), Json::array({140999, 1}), Json::array({kHardCoupon, 1})}) {
        SCOPED_TRACE(pairs.dump());
        EXPECT_EQ(Sync({{"hard_mission", pairs}}).value("status", 0), kSyncInvalid);
        EXPECT_EQ(Account(), held);
    }
}

TEST_F(MissionServerTest, TheBeginnerMakerPassesTwoWeaponsAfterTheFirstUniqueMerge) {
    const Json bonus = Json::array({15, 26, 6, 6});
    MustControl("grant_normal_weapon", {{"index", "5"}, {"count", "4"}});
    // Not for an account that held an ego weapon at its download: the two are forged.
    MustControl("grant_ego_weapon", {{"key", "103101"}});
    MustControl("set_weapon_maker", {{"stock", "0"}, {"timer", "0"}});  // no make can pay for them
    Login();
    ASSERT_EQ(Player().value("status", 0), 1);
    ASSERT_EQ(Sync({{"nor_weapon_changes", bonus}}).value("status", 0), kSyncInvalid);

    // A new device without one: the first unique index-6 merge brings two more.
    device += "-new";
    ASSERT_NO_FATAL_FAILURE(Login());
    MustControl("clear_weapons");
    MustControl("grant_normal_weapon", {{"index", "5"}, {"count", "4"}});
    MustControl("set_weapon_maker", {{"stock", "0"}, {"timer", "0"}});
    ASSERT_EQ(Player().value("status", 0), 1);
    ASSERT_EQ(Sync({{"nor_weapon_changes", bonus}}).value("status", 0), 1);
    EXPECT_EQ(Weapons()["normal_weapons"]["weapon_6"], 3);
    // The next index-6 merge is no longer the only one of its index.
    const Json held = Account();
    EXPECT_EQ(Sync({{"nor_weapon_changes", bonus}}).value("status", 0), kSyncInvalid);
    EXPECT_EQ(Account(), held);
}

}  // namespace
