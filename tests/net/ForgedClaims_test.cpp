// Claims no honest client could make, sealed as the client seals them and sent over
// HTTP: each is refused with the account unchanged, and the honest value one step
// inside each bound is taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "fixtures/DevServerApi.h"

namespace {

using testing_support::SyncBatch;

constexpr std::int64_t kSyncInvalid = -101001002;

class ForgedClaimsTest : public testing_support::DevServerApiTest {
protected:
    using Json = testing_support::DevServerApiTest::Json;

    // A stopped clock, and an accounting period that begins on it: a batch accepted on
    // it, and a new session, whose period reaches back to that batch.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpDevice("forged-"));
        MustControl("weapon_clock", {{"advance", "0"}});
        ASSERT_NO_FATAL_FAILURE(MustSync({}));
        ASSERT_NO_FATAL_FAILURE(Login());
    }

    // What a refusal must leave as it was.
    Json Held() {
        Json p = Player();
        Json held = Weapons();
        for (const char* key : {"asset", "stage"}) held[key] = p.value(key, Json());
        held["etc"] = p.value("player_etc", Json());
        for (const char* clock : {"remain_day_time", "remain_week_time"}) held["etc"].erase(clock);
        return held;
    }

    Json Sync(const Json& changes) {
        return Api({{"cmd", "/sync_infos"}, {"infos", Json::array({SyncBatch(nextSync, changes)})}});
    }
    void MustSync(const Json& changes) {
        const Json reply = Sync(changes);
        ASSERT_EQ(reply.value("status", 0), 1) << changes.dump() << ": " << reply.dump();
        ++nextSync;
    }
    void Advance(int seconds) { MustControl("weapon_clock", {{"advance", std::to_string(seconds)}}); }
};

// One row per claim: refused as a whole, the account as it was.
TEST_F(ForgedClaimsTest, EachForgedBatchIsRefusedAndTheAccountKept) {
    Advance(10);  // 31 clears with the margin: best stage 32 at most
    const struct {
        const char* what;
        Json changes;
        const char* reason;
    } cases[] = {
        {"nine quintillion gold", {{"add_gold", 9000000000000000000LL}}, "its stages can pay"},
        {"a million stages", {{"add_stage", 1000000}}, "past the last stage"},
        {"the best stage past the period's clears", {{"add_stage", 32}}, "passes the best stage 1"},
        {"a trillion dropped soul", {{"add_droped_soul", 1000000000000LL}}, "its stages can drop"},
        {"index 9 from the maker", {{"nor_weapon_changes", {9, 9, 9, 9}}}, "the maker cannot make index 9"},
        {"index 7 from the maker", {{"nor_weapon_changes", {7}}}, "the maker cannot make index 7"},
        {"double merges past their chance",
         {{"nor_weapon_changes", {10, 22, 0, 0, 10, 22, 0, 0, 10, 22, 0, 0, 10, 22, 0, 0, 10, 22}}},
         "a double merge of index 0 past the 4 its chance gives in 5 merges"},
        {"five hundred gold levels for no gold", {{"gold_level_up_infos", {1, 500}}}, ""},
    };
    for (const auto& c : cases) {
        if (std::string(c.what).find("maker") != std::string::npos ||
            std::string(c.what).find("double") != std::string::npos)
            MustControl("set_weapon_maker", {{"stock", "10"}, {"timer", "0"}});
        const Json mark = Held();
        const Json reply = Sync(c.changes);
        EXPECT_EQ(reply.value("status", 0), kSyncInvalid) << c.what << ": " << reply.dump();
        EXPECT_NE(reply.value("error", "").find(c.reason), std::string::npos)
            << c.what << ": " << reply.dump();
        EXPECT_EQ(reply.value("expected_sync_id", 0), nextSync) << c.what;
        EXPECT_EQ(Held(), mark) << c.what;
    }

    // One step inside each bound is honest play and is taken.
    ASSERT_NO_FATAL_FAILURE(MustSync({{"add_stage", 31}}));
    EXPECT_EQ(Player()["stage"]["stage_best"], 32);
    MustControl("set_weapon_maker", {{"stock", "10"}, {"timer", "0"}});
    ASSERT_NO_FATAL_FAILURE(
        MustSync({{"nor_weapon_changes", {10, 22, 0, 0, 10, 22, 0, 0, 10, 22, 0, 0, 10, 22, 0, 6}}}));
    EXPECT_EQ(Weapons()["normal_weapons"]["weapon_2"], 4);
}

// Stages, gold and soul follow the clock: the period's clears and the stages they reach.
TEST_F(ForgedClaimsTest, StageAndGainBoundsGrowWithTheServersClock) {
    // No time: one clear, so one stage more (a jump never passes the best stage).
    EXPECT_EQ(Sync({{"add_stage", 2}}).value("status", 0), kSyncInvalid);
    ASSERT_NO_FATAL_FAILURE(MustSync({{"add_stage", 1}}));
    EXPECT_EQ(Sync({{"add_gold", 100000}}).value("status", 0), kSyncInvalid);
    // A minute: 181 clears, the best stage 182 at most; their gold at the highest stage
    // reached is some millions.
    Advance(60);
    EXPECT_EQ(Sync({{"add_gold", 100000000}}).value("status", 0), kSyncInvalid);
    // A batch that arrives late uses only what it carries: the rest of the minute stays
    // for the batches after it.
    ASSERT_NO_FATAL_FAILURE(MustSync({{"add_stage", 100}, {"add_gold", 50000}, {"add_droped_soul", 5000}}));
    EXPECT_EQ(Sync({{"add_stage", 81}}).value("status", 0), kSyncInvalid);
    ASSERT_NO_FATAL_FAILURE(MustSync({{"add_stage", 80}}));
    EXPECT_EQ(Player()["stage"]["stage_current"], 182);
    EXPECT_EQ(Player()["asset"]["gold"], 50000);
    EXPECT_EQ(Player()["asset"]["droped_soul"], 5000);
    EXPECT_EQ(Sync({{"add_stage", 1}}).value("status", 0), kSyncInvalid);
}

// The bound a refusal names is the honest most: one more is refused, the bound itself
// taken, for the gold and for the dropped soul of the same stretch of play.
TEST_F(ForgedClaimsTest, OneOverEachGainBoundIsRefusedAndTheBoundItselfTaken) {
    Advance(30);
    ASSERT_NO_FATAL_FAILURE(MustSync({{"add_stage", 20}}));
    const auto boundOf = [&](const char* key, const char* words) -> std::int64_t {
        const Json reply = Sync({{key, 4000000000000000000LL}});
        const std::string error = reply.value("error", "");
        std::smatch m;
        if (!std::regex_search(error, m, std::regex(std::string("passes the ([0-9]+) ") + words))) return -1;
        return std::stoll(m[1].str());
    };
    for (const auto& [key, words] :
         {std::pair{"add_gold", "its stages can pay"}, std::pair{"add_droped_soul", "its stages can drop"}}) {
        SCOPED_TRACE(key);
        const std::int64_t most = boundOf(key, words);
        ASSERT_GT(most, 0);
        const Json before = Held();
        EXPECT_EQ(Sync({{key, most + 1}}).value("status", 0), kSyncInvalid);
        EXPECT_EQ(Held(), before);
        ASSERT_NO_FATAL_FAILURE(MustSync({{key, most}}));
        // The stretch is spent: nothing more of it comes without more time.
        EXPECT_EQ(Sync({{key, 1}}).value("status", 0), kSyncInvalid);
    }
    EXPECT_GT(Player()["asset"]["gold"].get<std::int64_t>(), 0);
    EXPECT_GT(Player()["asset"]["droped_soul"].get<std::int64_t>(), 0);
}

// A clear advances past the next stage only by the chances the account holds: none
// without a jumping ability it holds on a weapon in a slot (it holds no stage-pass
// levels), and the jump boost's ten more on every eighth clear with one.
TEST_F(ForgedClaimsTest, JumpsAreBoundedByTheAccountsOwnChances) {
    const struct {
        const char* what;
        const char* ability;
        bool held;
        int most;  // four clears with the margin, one jump roll and one offline stage
    } cases[] = {
        {"no jumping ability", "0", false, 5},
        {"a jumping ability the account does not hold", "139004", false, 5},
        {"a jumping ability it holds", "139004", true, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MustControl("clear_weapons");
        MustControl("grant_ego_weapon",
                    {{"key", "103101"}, {"ability_1", "139001"}, {"ability_2", c.ability}, {"slot", "0"}});
        if (c.held) MustControl("grant_ability", {{"key", c.ability}});
        MustControl("set_stage", {{"cur", "1"}, {"best", "100"}});
        ASSERT_NO_FATAL_FAILURE(MustSync({}));
        ASSERT_NO_FATAL_FAILURE(Login());  // a new period, from the stage as set
        Advance(1);
        const Json mark = Held();
        const Json reply = Sync({{"add_stage", c.most + 1}});
        EXPECT_EQ(reply.value("status", 0), kSyncInvalid) << reply.dump();
        EXPECT_NE(reply.value("error", "").find("pass the " + std::to_string(c.most) + " its clears"),
                  std::string::npos)
            << reply.dump();
        EXPECT_EQ(Held(), mark);
        ASSERT_NO_FATAL_FAILURE(MustSync({{"add_stage", c.most}}));
        EXPECT_EQ(Player()["stage"]["stage_current"], 1 + c.most);
    }
}

// An ego weapon put in the place of a normal one sends that one back to the board before
// the client's batch of what it made while the answer was on its way: that batch may find
// the board one fuller, the next one may not.
TEST_F(ForgedClaimsTest, AWeaponBackFromASlotLeavesTheNextBatchItsRoom) {
    MustControl("clear_weapons");
    MustControl("grant_normal_weapon", {{"index", "3"}, {"slot", "0"}});
    MustControl("grant_normal_weapon", {{"index", "0"}, {"count", "2"}});
    MustControl("grant_normal_weapon", {{"index", "1"}, {"count", "9"}});
    const auto [status, granted] = Control("grant_ego_weapon", {{"key", "103101"}});
    ASSERT_EQ(status, 200) << granted.dump();
    MustControl("set_weapon_maker", {{"stock", "10"}, {"timer", "0"}});
    const Json equip = Api({{"cmd", "/equip_weapon"},
                            {"equip_index", 0},
                            {"nor_index", -1},
                            {"ego_id", granted["id"].get<std::int64_t>()}});
    ASSERT_EQ(equip.value("status", 1), 1) << equip.dump();
    ASSERT_NO_FATAL_FAILURE(MustSync({{"nor_weapon_changes", {10, 21, 0}}}));
    EXPECT_EQ(Weapons()["normal_weapons"]["weapon_3"], 1);
    const Json mark = Held();
    const Json reply = Sync({{"nor_weapon_changes", {0}}});
    EXPECT_EQ(reply.value("status", 0), kSyncInvalid) << reply.dump();
    EXPECT_NE(reply.value("error", "").find("the board already holds 12"), std::string::npos) << reply.dump();
    EXPECT_EQ(Held(), mark);
}

// Box gems and obsidian reach the account and stay after a new login.
TEST_F(ForgedClaimsTest, OpenedBoxesGemsAndObsidianAreCredited) {
    const Json asset = Player()["asset"];
    ASSERT_NO_FATAL_FAILURE(
        MustSync({{"treasure_count", 2}, {"treasure_gem", {5}}, {"treasure_obsidian", {300}}}));
    ASSERT_NO_FATAL_FAILURE(Login());
    const Json now = Player()["asset"];
    EXPECT_EQ(now["gem"], asset["gem"].get<std::int64_t>() + 5);
    EXPECT_EQ(now["obsidian"], asset["obsidian"].get<std::int64_t>() + 300);
    // The maker's time since it was stored goes with its stock and timer.
    Advance(7);
    EXPECT_EQ(Player()["sync_info"]["passed_sync_time"], 7);
}

// The control endpoint answers only the launcher's token.
TEST_F(ForgedClaimsTest, ControlWithoutTheTokenIs403AndChangesNothing) {
    const Json before = Held();
    for (const std::string& token :
         {std::string(), std::string("x"), std::string(server->ControlToken().size(), 'a')}) {
        engine::net::HttpRequest r = server->ControlRequest(
            {{"action", "set_currency"}, {"device_id", device}, {"currency", "gem"}, {"value", "999999"}});
        r.headers.clear();
        if (!token.empty()) r.headers.push_back({"X-Control-Token", token});
        const auto got = testing_support::Exchange(client, std::move(r));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->status, 403) << "token '" << token << "': " << got->body;
    }
    EXPECT_EQ(Held(), before);
    // A session for any player is not handed out either.
    engine::net::HttpRequest issue =
        server->ControlRequest({{"action", "issue_session"}, {"player_id", "1001"}});
    issue.headers.clear();
    const auto got = testing_support::Exchange(client, std::move(issue));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, 403);
    EXPECT_EQ(got->body.find("\"token\":"), std::string::npos) << got->body;
    MustControl("set_currency", {{"currency", "gem"}, {"value", "7"}});
    EXPECT_EQ(Player()["asset"]["gem"], 7);
}

// A standalone devserver takes its token from a file; the launcher's then counts for nothing.
TEST_F(ForgedClaimsTest, AStandaloneServersTokenComesFromItsFile) {
    const std::filesystem::path file = TempDir() / "control-token";
    std::ofstream(file) << "a-token-of-our-own\n";
    testing_support::DevServer other;
    ASSERT_TRUE(other.Start({"--control-token-file", file.string()})) << other.Error();
    const auto post = [&](const std::string& token) {
        engine::net::HttpRequest r = other.ControlRequest({{"action", "clear_faults"}});
        r.headers = {{"X-Control-Token", token}};
        const auto got = testing_support::Exchange(client, std::move(r));
        return got ? got->status : 0;
    };
    EXPECT_EQ(post(other.ControlToken()), 403);
    EXPECT_EQ(post("a-token-of-our-own"), 200);
    EXPECT_EQ(post("a-token-of-our-owN"), 403);
    // No token at all: every control request is refused.
    std::ofstream(file, std::ios::trunc) << "\n";
    testing_support::DevServer none;
    EXPECT_FALSE(none.Start({"--control-token-file", file.string()})) << "an empty token file is refused";
}

}  // namespace
