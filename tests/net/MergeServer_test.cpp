// The devserver's side of making and merging over real HTTP: the normal-weapon changes
// of sync batches against the maker and the board, the merges the server decides and
// the boost-time reports. Every refusal leaves both downloads as they were.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/Crypto.h"
#include "engine/net/Http.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/DevServer.h"
#include "fixtures/DevServerApi.h"
#include "fixtures/DevServerRoad.h"
#include "fixtures/WeaponRoad.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using namespace engine::net;
using Json = nlohmann::ordered_json;

constexpr std::int64_t kSyncInvalid = -101001002;

// `pattern` repeated `times` times.
std::vector<int> Repeat(const std::vector<int>& pattern, int times) {
    std::vector<int> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

class MergeServerTest : public testing_support::DevServerApiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpDevice("merge-"));
        // The maker's refills come from the time the test gives them.
        MustControl("weapon_clock", {{"advance", "0"}});
    }
    void TearDown() override {
        Control("weapon_clock", {{"run", "1"}});
        DevServerApiTest::TearDown();
    }

    // What the account holds of the weapon model in both downloads.
    Json Held() {
        const Json player = Player();
        Json held = Weapons();
        for (const char* key : {"collection_ego", "asset", "stage", "sync_info", "tb_event"})
            held[key] = player.value(key, Json());
        for (const char* key : {"auto_merge_time", "make_speed_up_time"})
            held[key] = player["player_etc"].value(key, Json());
        testing_support::DropClockFields(held);
        return held;
    }

    void Grant(int index, int count) {
        MustControl("grant_normal_weapon",
                    {{"index", std::to_string(index)}, {"count", std::to_string(count)}});
    }
    // A board of only the given counts per normal index (and the maker as given).
    void Board(const std::vector<std::pair<int, int>>& counts) {
        MustControl("clear_weapons");
        for (auto [index, count] : counts) Grant(index, count);
    }

    // One batch of normal-weapon changes with the maker as the client reports it;
    // the next id is taken only when the server applied it.
    Json Sync(const std::vector<int>& codes, int stock = 0, double timer = 0) {
        return SyncBatches({codes}, stock, timer);
    }
    Json SyncBatches(const std::vector<std::vector<int>>& batches, int stock = 0, double timer = 0) {
        Json infos = Json::array();
        std::int64_t id = nextSync;
        for (const auto& codes : batches)
            infos.push_back(testing_support::SyncBatch(id++, {{"nor_weapon_changes", codes},
                                                              {"nor_weapon_create_cur", stock},
                                                              {"nor_weapon_time_cur", timer}}));
        Json reply = Api(Json{{"cmd", "/sync_infos"}, {"infos", infos}});
        if (reply.value("status", 0) == 1) nextSync = id;
        return reply;
    }
    void MustSync(const std::vector<int>& codes, int stock = 0, double timer = 0) {
        const Json reply = Sync(codes, stock, timer);
        ASSERT_EQ(reply.value("status", 0), 1) << reply.dump();
    }
    void Advance(double seconds) { MustControl("weapon_clock", {{"advance", std::to_string(seconds)}}); }

    std::int64_t Quartz() { return Player()["asset"]["quartz"].get<std::int64_t>(); }
};

TEST_F(MergeServerTest, MakesSpendTheStockAndItsRefillsAndMakeX2DoublesThem) {
    Board({{11, 1}});  // a god weapon: the account has a weapon, the board room is all free
    MustControl("set_boosts", {{"make_speed_up_time", "0"}});
    MustControl("set_weapon_maker", {{"stock", "20"}, {"timer", "0"}});

    // Twenty makes, merged two by two as they come, keep the board within its maximum.
    const std::vector<int> four = {0, 0, 10, 21, 0, 0, 10, 21, 11, 22};
    ASSERT_NO_FATAL_FAILURE(MustSync(Repeat(four, 5), 0, 0));
    Json w = Weapons();
    EXPECT_EQ(w["normal_weapons"]["weapon_0"], 0);
    EXPECT_EQ(w["normal_weapons"]["weapon_1"], 0);
    EXPECT_EQ(w["normal_weapons"]["weapon_2"], 5);
    EXPECT_EQ(Quartz(), 5 * (2 * 10 + 20)) << "101046 twice and 101047 once per four makes";

    // The twenty-first waits for the timer: a period of 3 s, 2 s of the server's clock
    // with its timing margin of 1.5.
    const Json before = Held();
    Json refused = Sync({0});
    EXPECT_EQ(refused.value("status", 0), kSyncInvalid) << refused.dump();
    EXPECT_NE(refused.value("error", "").find("more weapons made than the maker had ready"),
              std::string::npos)
        << refused.dump();
    EXPECT_EQ(refused["expected_sync_id"], nextSync);
    Advance(1.9);
    EXPECT_EQ(Sync({0}).value("status", 0), kSyncInvalid);
    EXPECT_EQ(Held(), before);
    Advance(0.1);
    ASSERT_NO_FATAL_FAILURE(MustSync({0}));
    EXPECT_EQ(Sync({0}).value("status", 0), kSyncInvalid);

    // Under make x2 half of that refills one.
    MustControl("set_boosts", {{"make_speed_up_time", "60"}});
    Advance(1);
    EXPECT_EQ(Sync({0, 0}).value("status", 0), kSyncInvalid);
    ASSERT_NO_FATAL_FAILURE(MustSync({0}));
    EXPECT_EQ(Weapons()["normal_weapons"]["weapon_0"], 2);

    // The maker is kept as the client reports it, but never fuller than it can be.
    Advance(6);
    ASSERT_NO_FATAL_FAILURE(MustSync({}, 20, 2.5));
    EXPECT_EQ(Player()["sync_info"],
              (Json{{"nor_weapon_create_cur", 6}, {"nor_weapon_time_cur", 2.5}, {"passed_sync_time", 0}}));
}

TEST_F(MergeServerTest, MergesClimbToIndexEightAndADoubleMergeStepsOnceMore) {
    Board({{0, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}});
    const std::int64_t quartz = Quartz();
    // Each result meets the weapon above it; the last merge doubles from 6 to 8.
    ASSERT_NO_FATAL_FAILURE(MustSync({10, 21, 11, 22, 12, 23, 13, 24, 14, 25, 15, 26, 16, 28}));
    const Json w = Weapons();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(w["normal_weapons"].at(i == 10   ? "weapon_9_shine"
                                         : i == 11 ? "weapon_9_god"
                                                   : "weapon_" + std::to_string(i)),
                  i == 8 ? 1 : 0)
            << i;
    EXPECT_EQ(Quartz() - quartz, 10 + 20 + 30 + 40 + 50 + 60 + 70 + 80) << "101046 to 101053";
}

TEST_F(MergeServerTest, ForgedBatchesAreRefusedWholeAndLeaveTheAccountAsItWas) {
    // Ten on the board (two of 0, one of 3, two of 8, five of 5), a stock of 20.
    Board({{0, 2}, {3, 1}, {8, 2}, {5, 5}});
    MustControl("set_weapon_maker", {{"stock", "20"}, {"timer", "0"}});
    const Json before = Held();
    const std::int64_t expected = nextSync;

    const struct {
        std::vector<std::vector<int>> batches;
        const char* reason;
    } cases[] = {
        {{{21}}, "without its merge"},
        {{{10, 23}}, "gives index 1 or 2"},
        {{{10, 21, 21}}, "without its merge"},
        {{{18, 29}}, "merged by the server"},
        {{{13, 24}}, "needs two, the board holds 1"},
        {{{0, 0}}, "the board already holds 11"},
        {{{10, 21, 13, 24}}, "needs two, the board holds 1"},
        {{{10, 21}, {21}}, "without its merge"},
        {{{30}}, "no such normal-weapon change"},
        {{{-1}}, "no such normal-weapon change"},
        {{{19}}, "merged by the server"},
    };
    for (const auto& c : cases) {
        const Json reply = SyncBatches(c.batches);
        EXPECT_EQ(reply.value("status", 0), kSyncInvalid) << c.reason << ": " << reply.dump();
        EXPECT_NE(reply.value("error", "").find(c.reason), std::string::npos) << reply.dump();
        EXPECT_EQ(reply["expected_sync_id"], expected);
    }
    EXPECT_EQ(Held(), before);
    // The same account takes a sound batch afterwards.
    ASSERT_NO_FATAL_FAILURE(MustSync({10, 21}));
}

TEST_F(MergeServerTest, QuestDeltasOfAcceptedBatchesAreKeptWithinTheirTargets) {
    // Bundled: daily Weapon_Up (127003, target 10), the Weapon_Up achievement (127014,
    // 20 levels of 10 + 10 each: at most 200); a kind the server does not count, so only
    // the targets bound it (QuestServer_test bounds the counted kinds).
    const auto progress = [this](const char* group, int key) {
        const Json quests = Api(Json{{"cmd", "/get_quest"}});
        for (const auto& q : quests[group])
            if (q["data_key"] == key) return q["progress"].get<int>();
        return -1;
    };
    ASSERT_EQ(progress("dailys", 127003), 0);
    const auto sync = [this](const Json& changes) {
        Json reply = Api(Json{{"cmd", "/sync_infos"},
                              {"infos", Json::array({testing_support::SyncBatch(nextSync, changes)})}});
        if (reply.value("status", 0) == 1) ++nextSync;
        return reply;
    };
    ASSERT_EQ(sync({{"quest_daily", {127003, 4, 999999, 5}}, {"quest_achievement", {127014, 4}}})
                  .value("status", 0),
              1);
    EXPECT_EQ(progress("dailys", 127003), 4);
    EXPECT_EQ(progress("achievements", 127014), 4);
    ASSERT_EQ(sync({{"quest_daily", {127003, 40}}, {"quest_achievement", {127014, 5000}}}).value("status", 0),
              1);
    EXPECT_EQ(progress("dailys", 127003), 10);
    EXPECT_EQ(progress("achievements", 127014), 200);

    // A refused batch keeps none of its quest progress.
    const Json refused = sync({{"quest_daily", {127003, -3}}, {"nor_weapon_changes", {15}}});
    EXPECT_NE(refused.value("status", 0), 1);
    EXPECT_EQ(progress("dailys", 127003), 10);
}

TEST_F(MergeServerTest, BoostReportsSpendTheGrantedTimeAndRefuseWhatWasNotGranted) {
    MustControl("set_boosts", {{"auto_merge_time", "120"}, {"make_speed_up_time", "100"}});
    Advance(50);  // time the boosts may have run: 75 s with the margin, short of 100
    const Json before = Held();
    const struct {
        std::string request;
        std::int64_t status;
        const char* reason;
    } cases[] = {
        // A number past a double's range is no JSON the server reads at all.
        {R"({"cmd":"/add_auto_merge_time","add_time":1e999})", -1, "overflow"},
        {R"({"cmd":"/add_auto_merge_time","add_time":null})", -2, ""},
        {R"({"cmd":"/add_auto_merge_time"})", -2, ""},
        {R"({"cmd":"/add_auto_merge_time","add_time":-122})", -1, "more time used than the account has"},
        {R"({"cmd":"/add_auto_merge_time","add_time":10})", -1, "more time than the account was granted"},
        {R"({"cmd":"/add_auto_merge_and_make_time","add_marge_time":-10,"add_make_time":5})", -1,
         "make_speed_up_time: more time than"},
        {R"({"cmd":"/add_auto_merge_and_make_time","add_marge_time":-10,"add_make_time":-101.5})", -1,
         "more time used"},
        {R"({"cmd":"/add_make_speed_up_time","add_time":-1e999})", -1, "overflow"},
        {R"({"cmd":"/add_make_speed_up_time","add_time":1800})", -1, "granted while time remains"},
    };
    for (const auto& c : cases) {
        const Json reply = ApiText(c.request);
        EXPECT_EQ(reply.value("status", 0), c.status) << c.request << ": " << reply.dump();
        EXPECT_NE(reply.value("error", "").find(c.reason), std::string::npos) << reply.dump();
    }
    EXPECT_EQ(Held(), before);

    // Used time is taken off; the time never goes below 0 by float rounding.
    Advance(50);
    EXPECT_EQ(
        Api({{"cmd", "/add_auto_merge_and_make_time"}, {"add_marge_time", -20.5}, {"add_make_time", -100.25}})
            .value("status", 0),
        1);
    EXPECT_EQ(Api({{"cmd", "/add_auto_merge_time"}, {"add_time", -99.75}}).value("status", 0), 1);
    Json etc = Player()["player_etc"];
    EXPECT_EQ(etc["auto_merge_time"], 0.0);
    EXPECT_EQ(etc["make_speed_up_time"], 0.0);
    // With the time run out one grant of 101423's 1800 s may come, and no more.
    EXPECT_EQ(Api({{"cmd", "/add_make_speed_up_time"}, {"add_time", 1802}}).value("status", 0), -1);
    EXPECT_EQ(Api({{"cmd", "/add_make_speed_up_time"}, {"add_time", 1800}}).value("status", 0), 1);
    EXPECT_EQ(Api({{"cmd", "/add_make_speed_up_time"}, {"add_time", 1800}}).value("status", 0), -1);
    EXPECT_EQ(Player()["player_etc"]["make_speed_up_time"], 1800.0);
    // A grant "used" at once, to be granted again, is refused: the grant's time runs
    // out only by the clock.
    const Json used = Api({{"cmd", "/add_make_speed_up_time"}, {"add_time", -1800}});
    EXPECT_EQ(used.value("status", 0), -1) << used.dump();
    EXPECT_EQ(Api({{"cmd", "/add_make_speed_up_time"}, {"add_time", 1800}}).value("status", 0), -1);
    Advance(1199);  // 1798.5 s with the margin: the time may not have run out yet
    EXPECT_EQ(Api({{"cmd", "/add_make_speed_up_time"}, {"add_time", 1800}}).value("status", 0), -1);
    Advance(2);
    EXPECT_EQ(Api({{"cmd", "/add_make_speed_up_time"}, {"add_time", 1800}}).value("status", 0), 1);
    EXPECT_EQ(Player()["player_etc"]["make_speed_up_time"], 1800.0);
}

// A client that lost an answer sends the very same request again (the transport does so
// by itself): it gets that answer and the merge is made once. The same request after an
// answer that arrived is a new one.
TEST_F(MergeServerTest, AResendAfterALostAnswerGetsThatAnswerAndIsMadeOnce) {
    Board({{8, 4}});
    const std::int64_t quartz = Quartz();
    MustControl("fail", {{"key", "/merge_last_nor_weapon"}, {"mode", "drop_reply"}, {"count", "1"}});
    const Json merge = {{"cmd", "/merge_last_nor_weapon"}, {"realtime", 12.5}};
    const Json first = Api(merge);
    ASSERT_EQ(first.value("status", 0), 1) << first.dump();
    EXPECT_EQ(Weapons()["normal_weapons"]["weapon_8"], 2);
    EXPECT_EQ(Quartz() - quartz, 90);

    const Json second = Api(merge);
    ASSERT_EQ(second.value("status", 0), 1) << second.dump();
    EXPECT_EQ(Weapons()["normal_weapons"]["weapon_8"], 0);
    EXPECT_EQ(Quartz() - quartz, 2 * 90);
}

TEST_F(MergeServerTest, TheLastNormalMergeDrawsFromTheSeedAndPaysItsQuartz) {
    // Two servers of one seed give the same account the same draws.
    std::vector<std::vector<int>> results;
    for (int run = 0; run < 2; ++run) {
        testing_support::DevServer other;
        ASSERT_TRUE(other.Start({"--seed", "99"})) << other.Error();
        at = &other;
        ASSERT_NO_FATAL_FAILURE(Login());
        Board({{8, 10}});
        const std::int64_t quartz = Quartz();
        std::vector<int> got;
        for (int i = 0; i < 5; ++i) {
            const Json reply = Api({{"cmd", "/merge_last_nor_weapon"}});
            ASSERT_EQ(reply.value("status", 0), 1) << reply.dump();
            const int index = reply["nor_weapon_index"].get<int>();
            EXPECT_TRUE(index == 9 || index == 10) << index;
            got.push_back(index);
        }
        const Json w = Weapons();
        EXPECT_EQ(w["normal_weapons"]["weapon_8"], 0);
        EXPECT_EQ(
            w["normal_weapons"]["weapon_9"].get<int>() + w["normal_weapons"]["weapon_9_shine"].get<int>(), 5);
        EXPECT_EQ(Quartz() - quartz, 5 * 90) << "101054 per merge";

        const Json before = Held();
        const Json refused = Api({{"cmd", "/merge_last_nor_weapon"}});
        EXPECT_EQ(refused.value("status", 0), -1) << refused.dump();
        EXPECT_EQ(Held(), before);
        results.push_back(got);
        at = nullptr;
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(MergeServerTest, AnEgoMergeMakesANewWeaponWithItsCollectionQuartzAndGodStone) {
    Board({{9, 2}, {10, 2}, {11, 4}});
    const Json start = Held();
    std::set<std::int64_t> ids = {1};
    std::int64_t quartz = Quartz();
    std::int64_t god = start["asset"]["god_shard"].get<std::int64_t>();
    for (int index : {9, 10, 11}) {
        const Json reply = Api({{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", index}});
        ASSERT_FALSE(reply.contains("status"))
            << "the client reads any status as a failure: " << reply.dump();
        const std::int64_t id = reply["ego_id"].get<std::int64_t>();
        const int key = reply["ego_weapon_key"].get<int>();
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " handed out twice";
        EXPECT_TRUE(key >= 103101 && key <= 103406 && key % 100 != 50)
            << "an ego row, not a super-ego: " << key;

        const Json held = Held();
        bool found = false;
        for (const auto& e : held["ego_weapons"]["array"])
            if (e["id"] == id) found = e["weapon_key"] == key && e["equip_index"] == -1;
        EXPECT_TRUE(found) << held["ego_weapons"].dump();
        bool collected = false;
        for (const auto& c : held["collection_ego"]) collected = collected || c["data_key"] == key;
        EXPECT_TRUE(collected);
        EXPECT_EQ(held["asset"]["quartz"].get<std::int64_t>() - quartz, 100) << "101055";
        EXPECT_EQ(held["asset"]["god_shard"].get<std::int64_t>() - god, index == 11 ? 1 : 0);
        quartz = held["asset"]["quartz"].get<std::int64_t>();
        god = held["asset"]["god_shard"].get<std::int64_t>();
    }
    const Json w = Weapons()["normal_weapons"];
    EXPECT_EQ(w["weapon_9"], 0);
    EXPECT_EQ(w["weapon_9_shine"], 0);
    EXPECT_EQ(w["weapon_9_god"], 2);

    // -1: the two materials are not there; -2: no such merge.
    const Json before = Held();
    const struct {
        Json request;
        std::int64_t status;
    } refusals[] = {
        {{{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", 9}}, -1},
        {{{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", 8}}, -2},
        {{{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", 12}}, -2},
        {{{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", "11"}}, -2},
        {{{"cmd", "/merge_ego_weapon"}}, -2},
    };
    for (const auto& r : refusals) {
        const Json reply = Api(r.request);
        EXPECT_EQ(reply.value("status", 0), r.status) << r.request.dump() << ": " << reply.dump();
        EXPECT_TRUE(reply.contains("error"));
    }
    EXPECT_EQ(Held(), before);
}

// The guide's graduation weapons share the three-star grade with the drawn ones, but no
// chance of theirs is above 0: whatever the seed, no ego merge hands one out.
TEST_F(MergeServerTest, NoSeedDrawsAnEgoRowWithoutChances) {
    const std::set<int> noChance = {103002, 103010, 103017, 103024};
    std::set<int> threeStars;
    testing_support::DevServer seeded;
    struct Back {
        testing_support::DevServer*& at;
        ~Back() { at = nullptr; }
    } back{at};
    for (const char* seed : {"1", "2", "3", "7", "99", "4096", "123456789", "18446744073709551615"}) {
        ASSERT_TRUE(seeded.Start({"--seed", seed})) << seeded.Error();
        at = &seeded;
        ASSERT_NO_FATAL_FAILURE(Login());
        for (int round = 0; round < 12; ++round)
            for (int index : {9, 10, 11}) {
                ASSERT_NO_FATAL_FAILURE(Grant(index, 2));
                const Json reply = Api({{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", index}});
                ASSERT_TRUE(reply.contains("ego_weapon_key")) << reply.dump();
                const int key = reply["ego_weapon_key"].get<int>();
                EXPECT_FALSE(noChance.contains(key)) << "seed " << seed << ", index " << index << ": " << key;
                if (key % 100 == 3) threeStars.insert(key);
            }
    }
    EXPECT_FALSE(threeStars.empty()) << "the three-star grade is still drawn";
}

TEST_F(MergeServerTest, AChanceUpEventDrawsTheGodMergeByItsShares) {
    const std::set<int> sixStars = {103106, 103206, 103306, 103406};
    // All of the event's weight on the six-star grade.
    MustControl("set_chance_up", {{"featured", "103206"}, {"extra", "3"}, {"five", "0"}, {"six", "7000"}});
    const auto chanceUpEvents = [&] {
        Json found = Json::array();
        const Json player = Player();
        for (const auto& e : player["tb_event"])
            if (e["type"] == 1) found.push_back(e);
        return found;
    };
    const Json events = chanceUpEvents();
    ASSERT_EQ(events.size(), 1u) << events.dump();
    EXPECT_EQ(events[0]["param_1"], 103206);
    EXPECT_EQ(events[0]["param_2"], 3);
    EXPECT_EQ(events[0]["param_4"], 7000);
    Board({{11, 8}});
    for (int i = 0; i < 4; ++i) {
        const Json reply = Api({{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", 11}});
        ASSERT_TRUE(reply.contains("ego_weapon_key")) << reply.dump();
        EXPECT_TRUE(sixStars.contains(reply["ego_weapon_key"].get<int>())) << reply.dump();
    }

    // An event whose shares are all zero leaves nothing to draw.
    Board({{11, 2}});
    MustControl("set_chance_up", {{"featured", "103206"}, {"five", "0"}, {"six", "0"}});
    const Json before = Held();
    EXPECT_EQ(Api({{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", 11}}).value("status", 0), -2);
    EXPECT_EQ(Held(), before);
    // Without the event the table's grade weights hold again.
    MustControl("set_chance_up", {{"off", "1"}});
    EXPECT_TRUE(chanceUpEvents().empty());
    EXPECT_TRUE(Api({{"cmd", "/merge_ego_weapon"}, {"nor_weapon_index", 11}}).contains("ego_id"));

    for (FormFields bad :
         {FormFields{{"five", "1"}}, FormFields{{"featured", "103206"}, {"six", "-1"}},
          FormFields{{"featured", "103206"}, {"extra", "x"}}, FormFields{{"featured", "103206x"}}}) {
        auto [status, body] = Control("set_chance_up", bad);
        EXPECT_EQ(status, 400) << body.dump();
    }
}

// The client's own making and merging against the devserver: its maker and merges go
// out as sync codes, its server merges through the real WebClient, and a later login
// downloads the board and the quartz the client ended with.
using Table_Enums::EWeaponType;

WeaponData& Board() {
    return GameData::Instance().pWeaponData();
}

// The board as the server keeps it: normal weapons per index, ego weapons by key and id.
struct BoardSummary {
    std::vector<int> normals = std::vector<int>(12, 0);
    std::set<std::pair<int32_t, int64_t>> egos;
    bool operator==(const BoardSummary&) const = default;
};

BoardSummary Summary() {
    BoardSummary s;
    for (const auto& w : Board().pWeapons()) {
        if (w->GetWeaponType() == EWeaponType::Normal) {
            ++s.normals.at(static_cast<size_t>(w->GetIndex()));
        } else if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(w)) {
            s.egos.insert({ego->GetKey(), ego->GetServerID()});
        }
    }
    return s;
}

std::vector<std::shared_ptr<WeaponInfo>> NormalsOf(int32_t index) {
    std::vector<std::shared_ptr<WeaponInfo>> out;
    for (const auto& w : Board().pWeapons())
        if (w->GetWeaponType() == EWeaponType::Normal && w->GetIndex() == index) out.push_back(w);
    return out;
}

class MergeServerRoad : public testing_support::WeaponRoadTest {
protected:
    // A login of this device; its queue opens at the id the server expects.
    void LogInAgain() {
        std::optional<std::pair<bool, int64_t>> login;
        client->Login([&](bool ok, int64_t syncId, int32_t, int32_t) { login.emplace(ok, syncId); });
        ASSERT_TRUE(RunUntil([&] { return login.has_value(); }));
        ASSERT_TRUE(login->first);
        GameData::Instance().pSyncData().ClearInfos(login->second);
    }

    void Download() { ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons()); }

    std::shared_ptr<WeaponInfo> MergeEgo(std::shared_ptr<WeaponInfo> a, std::shared_ptr<WeaponInfo> b,
                                         int32_t& godstone) {
        bool done = false;
        std::shared_ptr<WeaponInfo> made;
        WeaponManager::MergeEgo(a, b, [&](std::shared_ptr<WeaponInfo> w, bool, int32_t g) {
            made = std::move(w);
            godstone = g;
            done = true;
        });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return made;
    }
};

TEST_F(MergeServerRoad, MadeAndMergedWeaponsReachTheServerAsTheClientHasThem) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    GameData::Instance().pSyncData().ClearInfos(1);
    // One weapon of each index 1 to 8 and two god weapons; a full maker.
    ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", std::to_string(i)}}));
    ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", "11"}, {"count", "2"}}));
    ASSERT_TRUE(Seed({{"action", "set_weapon_maker"}, {"stock", "20"}, {"timer", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(Board().GetNormalCreateCur(), 20);

    // Make and merge as the board would, until a second weapon of index 8 stands.
    for (int step = 0; step < 100 && NormalsOf(8).size() < 2; ++step) {
        bool merged = false;
        for (int32_t i = 0; i <= 7 && !merged; ++i)
            if (auto pair = NormalsOf(i); pair.size() >= 2) {
                ASSERT_TRUE(WeaponManager::MergeNormal(pair[0], pair[1]).outWeapon) << i;
                merged = true;
            }
        if (!merged) {
            ASSERT_TRUE(WeaponManager::GenerateNormal()) << "step " << step;
        }
    }
    ASSERT_EQ(NormalsOf(8).size(), 2u);
    EXPECT_LT(Board().GetNormalCreateCur(), 20);

    // The last normal merge flushes the codes first; the server's answer lands on the board.
    auto eights = NormalsOf(8);
    std::optional<std::shared_ptr<WeaponInfo>> last;
    WeaponManager::MergeLastNor(eights[0], eights[1], [&](std::shared_ptr<WeaponInfo> w) { last = w; });
    ASSERT_TRUE(RunUntil([&] { return last.has_value(); }));
    ASSERT_TRUE(*last) << (roadUI.boxes.empty() ? "" : roadUI.boxes.back().text);
    EXPECT_TRUE((*last)->GetIndex() == 9 || (*last)->GetIndex() == 10) << (*last)->GetIndex();
    EXPECT_TRUE(NormalsOf(8).empty());

    // An ego merge the server answers with -1 once keeps its materials and says why.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/merge_ego_weapon"},
                         {"mode", "game_status"},
                         {"status", "-1"},
                         {"count", "1"}}));
    auto gods = NormalsOf(11);
    ASSERT_EQ(gods.size(), 2u);
    int32_t godstone = -1;
    EXPECT_FALSE(MergeEgo(gods[0], gods[1], godstone));
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{TableManager::GetString(99101362)});
    EXPECT_EQ(NormalsOf(11).size(), 2u);
    const int64_t godStones = GameData::Instance().GetGodStone();
    auto ego = MergeEgo(gods[0], gods[1], godstone);
    ASSERT_TRUE(ego);
    EXPECT_EQ(godstone, 1);
    EXPECT_EQ(GameData::Instance().GetGodStone(), godStones + 1);
    EXPECT_TRUE(NormalsOf(11).empty());

    std::optional<int32_t> flushed;
    client->SyncInfos([&](int32_t r) { flushed = r; }, false);
    ASSERT_TRUE(RunUntil([&] { return flushed.has_value(); }));
    ASSERT_EQ(*flushed, 1);
    EXPECT_EQ(roadUI.boxes.size(), 1u) << roadUI.boxes.back().text;

    // A fresh client logged in again downloads the same board, quartz and god stones.
    const BoardSummary board = Summary();
    const int64_t quartz = GameData::Instance().GetQuartz();
    EXPECT_GT(quartz, 0);
    GameData::Instance().Init(true);
    WeaponManager::Initialize();
    ASSERT_NO_FATAL_FAILURE(LogInAgain());
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Summary().normals, board.normals);
    EXPECT_EQ(Summary().egos, board.egos);
    EXPECT_EQ(GameData::Instance().GetQuartz(), quartz);
    EXPECT_EQ(GameData::Instance().GetGodStone(), godStones + 1);
}

}  // namespace
