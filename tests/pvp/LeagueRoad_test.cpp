// The league's requests of the real client against the devserver over HTTP: the state
// with its ticket catch-up, an enemy, a match entered and cleared, and the prices the
// client takes locally agreeing with what the server charged once the account is
// downloaded again.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/Device.h"
#include "fixtures/WeaponRoad.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"

namespace {

// Runs the real client against a devserver. Control actions prepare the server's side of the
// account, and the tests then compare what the client holds with what the server reports.
class LeagueRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        // Leaves room for the clock advance in the match test. The shortest win is asserted to be
        // under 40000 and the advance adds 4, so it stays within the 50000 left of the day.
        ASSERT_TRUE(Seed({{"action", "server_day"}, {"remain", "50000"}}));
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "100000"}}));
        // Stage 30 is enough to open the league; the first test goes one below it to be refused.
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "30"}, {"best", "30"}}));
        ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
        ASSERT_TRUE(
            Seed({{"action", "grant_ego_weapon"}, {"key", "103101"}, {"soul_level", "20"}, {"slot", "0"}}));
        ASSERT_TRUE(Seed({{"action", "pvp_population"}, {"count", "64"}, {"strength", "0.1"}}));
    }
    // Kept out of SetUp so that a test can still change the server's account before logging in.
    // Whatever is seeded before this call is what the download brings to the client.
    void Enter() {
        ASSERT_NO_FATAL_FAILURE(LogIn());
        GameData::Instance().pSyncData().ClearInfos(loginSyncId);
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    }
    // A control action's answer on this account.
    nlohmann::json Ask(engine::net::FormFields form) {
        // Ties the action to this device's account.
        form.insert(form.begin(), {"device_id", engine::Device::UniqueId()});
        // The helper returns a value, so it can only use EXPECT and has to carry on after a
        // failure. With no answer it returns a null json, and an unparsable body gives a discarded
        // value instead of an exception.
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(std::move(form)),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        EXPECT_TRUE(got && got->status == 200) << (got ? got->body : "no answer");
        return got ? nlohmann::json::parse(got->body, nullptr, false) : nlohmann::json();
    }
    // The server's league place of this account.
    nlohmann::json Standing() { return Ask({{"action", "pvp_standing"}}); }
    template <class T>
    T Await(std::optional<T>& result) {
        // Waits for the callback and for the client to become idle, so the next request does not
        // overlap this one. On a timeout it returns T{}, that is false, 0 or {0, 0}, which the
        // callers' assertions on success reject.
        EXPECT_TRUE(RunUntil([&] { return result.has_value() && client->IsAllTaskDone(); }));
        return result.value_or(T{});
    }
    static PVPData& League() { return GameData::Instance().pPVPData(); }
    static GameData& Game() { return GameData::Instance(); }
};

TEST_F(LeagueRoad, BelowTheOpeningStageTheStateIsRefusedWithoutACallback) {
    // Replaces the stage from SetUp, and must come before Enter so that client and server agree on
    // it.
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "29"}, {"best", "29"}}));
    ASSERT_NO_FATAL_FAILURE(Enter());
    bool called = false;
    client->GetPVP([&](int32_t) { called = true; });
    // No callback will come, so Await would time out here. The message box is the sign that the
    // refusal was handled.
    ASSERT_TRUE(RunUntil([&] { return client->IsAllTaskDone() && !roadUI.boxes.empty(); }));
    EXPECT_FALSE(called);
    EXPECT_EQ(roadUI.BoxTexts(),
              std::vector<std::string>{TableManager::GetString(99102045, _101_global_value::Value1(101635))});
    EXPECT_FALSE(League().pIsRecvData());
}

TEST_F(LeagueRoad, AMatchFromStateToClearAgreesOnBothSides) {
    // 4000 s of an 1800 s period are worth two more tickets with 400 s left over, so the client
    // must show 4 tickets and 1400 s to the next.
    ASSERT_TRUE(Seed({{"action", "pvp_standing"}, {"ticket", "2"}, {"refresh", "4000"}}));
    ASSERT_NO_FATAL_FAILURE(Enter());
    // Taken before the match, because the honor won is only compared after the final download.
    const int64_t honorStart = Game().GetHonorPoint();

    std::optional<int32_t> state;
    client->GetPVP([&](int32_t r) { state = r; });
    ASSERT_EQ(Await(state), 1);
    EXPECT_EQ(League().pTicket(), 4);
    EXPECT_DOUBLE_EQ(League().pTicketRemainTime(), 1400);

    std::optional<int32_t> enemy;
    client->GetPvpNorEnemy(true, [&](int32_t r) { enemy = r; });
    ASSERT_EQ(Await(enemy), 1);
    ASSERT_NE(League().pNorInfo().pEnemy(), nullptr);
    EXPECT_FALSE(League().pNorInfo().pEnemy()->pWeapons().empty()) << "the snapshot builds its team";

    // A change of enemy: the price the client takes is the one the server charged.
    std::optional<bool> changed;
    client->ChangePvpNorEnemy([&](bool ok) { changed = ok; });
    ASSERT_TRUE(Await(changed));
    const int64_t gemsAfterChange = Game().GetGem();
    EXPECT_EQ(gemsAfterChange, 100000 - _101_global_value::Value1(101613));

    std::optional<bool> entered;
    client->EnterPvpNor([&](bool ok) { entered = ok; });
    ASSERT_TRUE(Await(entered));
    EXPECT_EQ(League().pTicket(), 3);
    EXPECT_EQ(Standing()["ticket"], 3);
    // Copied now because the clear drops the enemy, while the name is still needed to find its id
    // and to check the battle record.
    const std::string enemyName = League().pNorInfo().pEnemy()->pName();

    // Past the entry routines and the ceiling's shortest win over this enemy.
    int64_t enemyId = 0;
    // Finds the enemy's id by its name in the server's player list. Zero means no match, and the
    // assertion below stops the test there.
    const nlohmann::json population = Ask({{"action", "pvp_population"}});
    for (const auto& p : population["players"])
        if (p["name"] == enemyName) enemyId = p["player_id"].get<int64_t>();
    ASSERT_NE(enemyId, 0);
    // The answers feed one another: the account level is needed to ask for the enemy's max_hp, and
    // that in turn for the shortest win.
    const nlohmann::json bounds = Ask({{"action", "fight_bounds"}});
    const int64_t enemyHp =
        Ask({{"action", "pvp_other_player"},
             {"id", std::to_string(enemyId)},
             {"account_level", std::to_string(bounds["account_level"].get<int64_t>())}})["max_hp"]
            .get<int64_t>();
    // If the field is missing, the huge fallback fails the limit check below instead of letting
    // the clear go out too early.
    const double shortest = Ask({{"action", "fight_bounds"},
                                 {"gold", "1"},
                                 {"pvp", "1"},
                                 {"enemy_hp", std::to_string(enemyHp)},
                                 {"seconds", "1"}})
                                .value("shortest_win", 1e9);
    ASSERT_LT(shortest, 40000);
    // The cast cuts off the fraction and the 4 more than makes up for it: 12.7 s would advance the
    // clock by 16.
    ASSERT_TRUE(
        Seed({{"action", "server_day"}, {"advance", std::to_string(static_cast<int64_t>(shortest) + 4)}}));
    League().pNorInfo().SetRankRecords(nlohmann::json::array());
    const int32_t rating = League().pNorInfo().pRating();
    std::optional<std::pair<int32_t, int32_t>> cleared;
    client->ClearPVPNor(true, [&](int32_t s, int32_t add) { cleared = {s, add}; });
    ASSERT_EQ(Await(cleared), (std::pair{1, 20}));
    EXPECT_EQ(League().pNorInfo().pRating(), rating + 20);
    EXPECT_EQ(Standing()["rating"], rating + 20);
    ASSERT_FALSE(League().pNorInfo().pBattleRecords().empty());
    EXPECT_EQ(League().pNorInfo().pBattleRecords().front()._enemyName, enemyName);
    EXPECT_EQ(League().pNorInfo().pEnemy(), nullptr);
    EXPECT_FALSE(League().pNorInfo().pRankRecords().has_value());

    // A ticket bought at the lobby's price, then the account downloaded again.
    League().pTicket(0);
    // The client's count was just set to zero, so the server's is set to match before the
    // purchase.
    ASSERT_TRUE(Seed({{"action", "pvp_standing"}, {"ticket", "0"}}));
    // Read before buying, since a purchase lowers the remaining count and so moves the key: 10
    // left reads key 101691, 9 left reads 101692.
    const int64_t price = _101_global_value::Value1(101701 - League().pBuyTicketRemain());
    const int64_t gemsBefore = Game().GetGem();
    std::optional<bool> bought;
    client->BuyPvpTicket(price, [&](bool ok) { bought = ok; });
    ASSERT_TRUE(Await(bought));
    const int64_t honorWon = _101_global_value::Value1(101615);
    const int64_t gemsWon = _101_global_value::Value1(101614);
    // The gems won by the clear are not in the client's balance yet. Only the download below adds
    // them, which is why the two gem checks differ by gemsWon.
    EXPECT_EQ(Game().GetGem(), gemsBefore - price);
    ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    EXPECT_EQ(Game().GetGem(), gemsBefore - price + gemsWon) << "the server's charges and credit";
    EXPECT_EQ(Game().GetHonorPoint(), honorStart + honorWon);
}

}  // namespace
