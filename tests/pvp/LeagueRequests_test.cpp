// The league's requests against scripted replies: what each handler applies, what a
// refusal leaves alone, and that a success reply without the object it reads is refused
// whole instead of being read as zeros.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "engine/platform/Analytics.h"
#include "fixtures/BuiltTableFiles.h"
#include "net/WebClientTestFixture.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/_101_global_value.h"
#include "tables/_140_hard_mission.h"

namespace {

using engine::net::ScriptedReply;

// Members only, without outer braces, so a test can join this with other objects before Reply
// wraps it. The four user counts all differ, so a value stored under the wrong tier would show up.
constexpr const char* kStanding =
    R"("pvp_nor":{"tier":1,"group_num":2,"rating":1120,"win":3,"lose":1,"rank":4,"rank_last":50,
       "season_tier":0,"season_rank":0,"season_rank_last":0,"is_take_advancement":false,
       "is_take_season":true,"_nor_user_count_tier_0":7,"_nor_user_count_tier_1":8,
       "_nor_user_count_tier_2":9,"_nor_user_count_tier_3":10})";
// The smallest enemy the tests use: zero collection levels and empty equipment lists. Its name and
// its rating of 1100 are what the tests read back after an accepted fetch or change.
constexpr const char* kEnemy =
    R"("enemyInfo":{"player_info":{"player_name":"Rival","player_level":3},
       "collection_reward":{"level_knight":0,"level_wizard":0,"level_cleric":0,"level_tank":0},
       "weapons":[],"abilities":[],"relics":[],"skins":[],
       "pvp_info":{"rating":1100,"win":5,"lose":6,"rank":2}})";

// Wraps members in a success envelope. An empty string gives {"status":1} with no trailing comma,
// which is how a success without its object is scripted.
std::string Reply(const std::string& members) {
    return "{\"status\":1" + (members.empty() ? "" : "," + members) + "}";
}

}  // namespace

class LeagueRequests : public testing_support::WebClientTest {
protected:
    // The table goes in before any test calls G, which reads it. The gems are written after Init
    // so that Init cannot replace them, and the price checks start from a known balance.
    void SetUp() override {
        WebClientTest::SetUp();
        testing_support::LoadBuiltTable<_101_global_value_Loader>();
        GameData::Instance().Init(true);
        GameData::Instance().SetGem(10000);
    }
    // Scripts one reply before sending, then runs four frames so the handler and its callback are
    // finished on return. That is why the callbacks may capture the caller's locals by reference.
    // Pass a send that issues a single request, since only one reply is queued.
    void Answer(const std::function<void()>& send, const std::string& reply) {
        http->Script(ScriptedReply::Ok(reply));
        send();
        Frames(4);
    }
    static PVPData& League() { return GameData::Instance().pPVPData(); }
    static int64_t Gems() { return GameData::Instance().GetGem(); }
    // Prices and periods are read from the loaded table, so most expectations follow the table
    // instead of repeating its numbers.
    static int64_t G(int32_t key) { return _101_global_value::Value1(key); }
    // What a refused or malformed reply must leave as it was.
    static auto Snapshot() {
        // Everything is returned by value, so a later change to the state cannot alter an earlier
        // snapshot. The enemy is reduced to present or absent and the battle records to their
        // count. The crypto key is not part of the tuple and needs its own comparison.
        const PVPData& p = League();
        return std::tuple{p.pIsRecvData(),
                          p.pTicket(),
                          p.pBuyTicketRemain(),
                          p.pNorInfo().pRating(),
                          p.pNorInfo().pTier(),
                          p.pNorInfo().pEnemy() != nullptr,
                          p.pNorInfo().pBattleRecords().size(),
                          p.pNorInfo().pRankRecords().has_value(),
                          Gems()};
    }
    // The assertion here only leaves this helper, not the test that called it. Callers therefore
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop when no enemy arrived.
    void HoldEnemy() {
        Answer([&] { client->GetPvpNorEnemy(true, nullptr); }, Reply(kEnemy));
        ASSERT_NE(League().pNorInfo().pEnemy(), nullptr);
    }
};

TEST_F(LeagueRequests, TheLeagueStateArrivesWithItsCatchUpAndTheNotYetOpenStatusGetsNoCallback) {
    std::optional<int32_t> result;
    // This status only raises a message box: the callback is not run, so result must still be
    // empty afterwards.
    Answer([&] { client->GetPVP([&](int32_t r) { result = r; }); }, R"({"status":-112001001})");
    EXPECT_FALSE(result) << "the world map must not open the entry screen";
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{TableManager::GetString(99102045, G(101635))});
    EXPECT_FALSE(League().pIsRecvData());
    // BoxTexts is compared as a whole list, so the boxes of one step are dropped before the next
    // one is checked.
    boxes.clear();

    // Any ordinary refusal does reach the callback, with the status itself as the result, and also
    // shows the code in a box.
    Answer([&] { client->GetPVP([&](int32_t r) { result = r; }); }, R"({"status":-7})");
    EXPECT_EQ(result, -7);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -7"});
    boxes.clear();

    // Two tickets and a timer that ran 4000 s of an 1800 s period: two more tickets, 1400 s left.
    ASSERT_EQ(G(101612), 1800);
    // The four tickets expected below need this table value to be at least four.
    ASSERT_GE(G(101611), 4);
    Answer([&] { client->GetPVP([&](int32_t r) { result = r; }); },
           Reply(R"("pvp":{"ticket":2,"_ticket_refresh_time":4000,"buy_ticket_remain":7},)" +
                 std::string(kStanding)));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(League().pIsRecvData());
    EXPECT_EQ(League().pTicket(), 4);
    // Two whole periods take 3600 of the 4000 s, which leaves 400 s already run in the current
    // one: 1800 - 400 = 1400.
    EXPECT_DOUBLE_EQ(League().pTicketRemainTime(), 1400);
    EXPECT_EQ(League().pBuyTicketRemain(), 7);
    EXPECT_EQ(League().pNorInfo().pRating(), 1120);
    EXPECT_EQ(League().pNorInfo().pGroup(), 2);
    EXPECT_EQ(League().pNorInfo().pUserCountTier_3(), 10);
    EXPECT_FALSE(League().pNorInfo().pIsTakeAdvancement());
}

// Each handler's object is required: without it nothing is applied, the callback is not
// reached and the handler-failed box offers the request again.
TEST_F(LeagueRequests, ASuccessWithoutTheObjectItReadsIsRefusedWhole) {
    struct Case {
        const char* name;
        // The handlers' callbacks take an int, a bool or two ints. Each case adapts its own to a
        // plain done(), so the loop only has to ask whether the callback ran.
        std::function<void(std::function<void()>)> send;
        std::string reply;
    };
    // Kept apart from kStanding so that each /get_pvp case can leave out one of the two objects. A
    // handler that applied this part before noticing the missing one would leave ticket 2 in the
    // snapshot.
    const std::string pvp = R"("pvp":{"ticket":2,"_ticket_refresh_time":0,"buy_ticket_remain":7})";
    // Inner callbacks copy done because the request holds them after send has returned. The enter
    // case supplies a ticket and a refresh time but no crypto, so a ticket of 1 in the state would
    // reveal a partial application.
    const std::vector<Case> cases = {
        {"/get_pvp without pvp_nor", [&](auto done) { client->GetPVP([done](int32_t) { done(); }); },
         Reply(pvp)},
        {"/get_pvp without pvp", [&](auto done) { client->GetPVP([done](int32_t) { done(); }); },
         Reply(kStanding)},
        {"/get_pvp_nor_enemy", [&](auto done) { client->GetPvpNorEnemy(true, [done](int32_t) { done(); }); },
         Reply("")},
        {"/pvp_nor_change_enemy", [&](auto done) { client->ChangePvpNorEnemy([done](bool) { done(); }); },
         Reply("")},
        {"/enter_pvp_nor", [&](auto done) { client->EnterPvpNor([done](bool) { done(); }); },
         Reply(R"("ticket":1,"ticket_refresh_time":5)")},
        {"/clear_pvp_nor",
         [&](auto done) { client->ClearPVPNor(true, [done](int32_t, int32_t) { done(); }); }, Reply("")},
        {"/get_pvp_nor_rank", [&](auto done) { client->GetPVPNorRank([done](bool) { done(); }); }, Reply("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Snapshot();
        // Compared separately because Snapshot leaves it out, and a half-applied enter could
        // change it.
        const int32_t crypto = League().pCryptoKey();
        // Must outlive both attempts: the box keeps the request with its callback, and Press sends
        // the same one again.
        bool called = false;
        Answer([&] { c.send([&] { called = true; }); }, c.reply);
        EXPECT_FALSE(called);
        EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{Text(WebClient::kTextHandlerFailed)});
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(League().pCryptoKey(), crypto);
        // Offered again, the server now refuses: still nothing applied.
        http->Script(ScriptedReply::Ok(R"({"status":-7})"));
        // Unlike the malformed success, the -7 status is a proper refusal, so this time the
        // callback runs while the state still matches the snapshot.
        Press();
        Frames(4);
        EXPECT_TRUE(called);
        EXPECT_EQ(Snapshot(), before);
        boxes.clear();
    }
}

TEST_F(LeagueRequests, PricesAreTakenOnlyAfterTheServerAccepts) {
    // Later balances are all expressed from this value, so a charge taken on a refusal would throw
    // off every check after it.
    const int64_t start = Gems();
    std::optional<bool> ok;
    Answer([&] { client->ChangePvpNorEnemy([&](bool r) { ok = r; }); }, R"({"status":-7})");
    EXPECT_EQ(ok, false);
    EXPECT_EQ(Gems(), start);
    EXPECT_EQ(League().pNorInfo().pEnemy(), nullptr);
    Answer([&] { client->ChangePvpNorEnemy([&](bool r) { ok = r; }); }, Reply(kEnemy));
    EXPECT_EQ(ok, true);
    EXPECT_EQ(Gems(), start - G(101613));
    ASSERT_NE(League().pNorInfo().pEnemy(), nullptr);
    EXPECT_EQ(League().pNorInfo().pEnemy()->pName(), "Rival");
    EXPECT_EQ(League().pNorInfo().pEnemy()->pRating(), 1100);

    // Starting from no tickets and ten purchases left, one accepted buy must end at 1 and 9, and
    // the refused one before it must leave both the ticket count and the gems untouched.
    League().pTicket(0);
    League().pBuyTicketRemain(10);
    Answer([&] { client->BuyPvpTicket(50, [&](bool r) { ok = r; }); }, R"({"status":-7})");
    EXPECT_EQ(ok, false);
    EXPECT_EQ(Gems(), start - G(101613));
    EXPECT_EQ(League().pTicket(), 0);
    // A bare success is enough here: the client works out the new gems, ticket and remaining
    // purchases itself and reads no object from the reply.
    Answer([&] { client->BuyPvpTicket(50, [&](bool r) { ok = r; }); }, R"({"status":1})");
    EXPECT_EQ(ok, true);
    EXPECT_EQ(Gems(), start - G(101613) - 50);
    EXPECT_EQ(League().pTicket(), 1);
    EXPECT_EQ(League().pBuyTicketRemain(), 9);
    // Exactly four commands also shows that neither refusal was resent on its own. The last buy is
    // therefore Sent(3).
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/pvp_nor_change_enemy", "/pvp_nor_change_enemy",
                                                "/buy_pvp_ticket", "/buy_pvp_ticket"}));
    EXPECT_FALSE(Opened(Sent(3)).contains("need_gem")) << "the price is the server's own";
}

TEST_F(LeagueRequests, AClearSendsTheEntersValueEveryTimeAndAppliesTheStandingOnce) {
    ASSERT_NO_FATAL_FAILURE(HoldEnemy());
    // Sets the rating before the match. The standing in the accepted clear says 1120, so the
    // reported gain is 1120 - 1100 = 20.
    League().pNorInfo().pRating(1100);
    // No state request has run in this test, so the ticket period is set by hand. The remaining
    // time after the enter is checked against it: 1800 - 300 = 1500.
    League().pTicketTimeMax(static_cast<double>(G(101612)));
    Answer([&] { client->EnterPvpNor(nullptr); },
           Reply(R"("ticket":3,"ticket_refresh_time":300,"crypto":123456789)"));
    EXPECT_EQ(League().pTicket(), 3);
    EXPECT_EQ(League().pCryptoKey(), 123456789);
    EXPECT_DOUBLE_EQ(League().pTicketRemainTime(), G(101612) - 300);
    // Even an empty list makes the optional hold a value, so the check after the clear can tell
    // that the ranking was dropped.
    League().pNorInfo().SetRankRecords(nlohmann::json::array());

    // Refused (no box: the result state retries), then accepted.
    std::optional<std::pair<int32_t, int32_t>> result;
    // A refused clear reports its status with a gain of 0 and keeps the enemy, so the same match
    // can be cleared again.
    Answer([&] { client->ClearPVPNor(true, [&](int32_t s, int32_t add) {
                     result = {s, add};
                 }); },
           R"({"status":-5})");
    EXPECT_EQ(result, (std::pair{-5, 0}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(League().pNorInfo().pEnemy(), nullptr);
    EXPECT_TRUE(League().pNorInfo().pBattleRecords().empty());
    Answer([&] { client->ClearPVPNor(true, [&](int32_t s, int32_t add) {
                     result = {s, add};
                 }); },
           Reply(kStanding));
    EXPECT_EQ(result, (std::pair{1, 20}));
    // Requests 0 and 1 were the enemy fetch and the enter, so 2 and 3 are the two clears. Both
    // must carry the enter's crypto value: a refusal must not use it up.
    for (size_t i : {size_t{2}, size_t{3}}) {
        const auto sent = Opened(Sent(i));
        // The fallbacks differ from the expected values, so a missing field fails the check
        // instead of passing as a default.
        EXPECT_EQ(sent.value("is_win", -1), 1);
        EXPECT_EQ(sent.value("crypto", 0), 123456789);
    }
    // One record for two clears sent: the refused one added nothing. The record holds the enemy's
    // name although the enemy itself is gone afterwards, so the name has to be taken before the
    // enemy is dropped.
    ASSERT_EQ(League().pNorInfo().pBattleRecords().size(), 1u);
    EXPECT_EQ(League().pNorInfo().pBattleRecords()[0], (PVPData::BattleRecord{true, 1120, 20, "Rival", 0}));
    EXPECT_EQ(League().pNorInfo().pEnemy(), nullptr);
    EXPECT_FALSE(League().pNorInfo().pRankRecords().has_value());
    // The reply did carry 10 for this tier. Only the state request takes these counts over; a
    // clear leaves them as they were.
    EXPECT_EQ(League().pNorInfo().pUserCountTier_3(), 0) << "a clear keeps the tier counts";
}

TEST_F(LeagueRequests, RankingAndRewardTakesApplyOnlyOnSuccess) {
    std::optional<bool> ok;
    // The second player has no guild_name. An optional field like this becomes an empty string and
    // does not cause the whole reply to be refused.
    Answer([&] { client->GetPVPNorRank([&](bool r) { ok = r; }); },
           Reply(R"("pvp_rank_infos":[{"player_name":"A","rating":1200,"win":4,"lose":1,"guild_name":"G"},
                                     {"player_name":"B","rating":1000,"win":0,"lose":2}])"));
    EXPECT_EQ(ok, true);
    ASSERT_TRUE(League().pNorInfo().pRankRecords().has_value());
    ASSERT_EQ(League().pNorInfo().pRankRecords()->size(), 2u);
    EXPECT_EQ((*League().pNorInfo().pRankRecords())[0]._guildname, "G");
    EXPECT_EQ((*League().pNorInfo().pRankRecords())[1]._guildname, "");

    struct Case {
        const char* name;
        std::function<void(std::function<void(bool)>)> send;
        // A function rather than a value, so the flag is read afresh after the refusal and again
        // after the success.
        std::function<bool()> flag;
    };
    const std::vector<Case> cases = {
        {"advancement", [&](auto done) { client->TakePvpNorAdvancement(done); },
         [] { return League().pNorInfo().pIsTakeAdvancement(); }},
        {"season", [&](auto done) { client->TakePvpNorSeason(done); },
         [] { return League().pNorInfo().pIsTakeSeason(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer([&] { c.send([&](bool r) { ok = r; }); }, R"({"status":-7})");
        EXPECT_EQ(ok, false);
        EXPECT_FALSE(c.flag());
        EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -7"});
        boxes.clear();
        // The flag is set from the success status alone, as the reply has no other member.
        Answer([&] { c.send([&](bool r) { ok = r; }); }, R"({"status":1})");
        EXPECT_EQ(ok, true);
        EXPECT_TRUE(c.flag());
    }
}

// The two client effects past the state: an accepted enter counts one league game for the
// hard mission, an accepted change reports the gems it spent; a refusal does neither.
TEST_F(LeagueRequests, AnAcceptedEnterCountsAGameAndAnAcceptedChangeReportsItsSpend) {
    using Table_Enums::EQuestType;
    testing_support::LoadBuiltTable<_140_hard_mission_Loader>();
    GameData& game = GameData::Instance();
    game.pMissionData().Init();
    // Puts the best stage at the hard missions' threshold before the item is looked up.
    game.SetStageBest(static_cast<int32_t>(G(MissionData::kHardStageKey)));
    // Held across both enters, so _progress shows the live count: 0 after the refusal, 1 after the
    // accepted one.
    const auto hard = game.pMissionData().GetHardItem(EQuestType::Pvp_Play);
    ASSERT_NE(hard, nullptr);
    ASSERT_NO_FATAL_FAILURE(HoldEnemy());

    const std::string enter = Reply(R"("ticket":3,"ticket_refresh_time":300,"crypto":5)");
    Answer([&] { client->EnterPvpNor(nullptr); }, R"({"status":-7})");
    EXPECT_EQ(hard->_progress, 0);
    Answer([&] { client->EnterPvpNor(nullptr); }, enter);
    EXPECT_EQ(hard->_progress, 1);
    // The count is queued as a delta; drop it so the next request goes out alone.
    game.pSyncData().ClearInfos(1);

    // Filters the event log anew on each call. The log may already hold earlier spends, so the
    // test compares counts before and after instead of expecting a fixed number.
    const auto spends = [] {
        std::vector<engine::services::AnalyticsEvent> found;
        for (const auto& e : engine::services::Analytics::Events())
            if (e.name == "spend_virtual_currency") found.push_back(e);
        return found;
    };
    const size_t before = spends().size();
    Answer([&] { client->ChangePvpNorEnemy(nullptr); }, R"({"status":-7})");
    EXPECT_EQ(spends().size(), before);
    Answer([&] { client->ChangePvpNorEnemy(nullptr); }, Reply(kEnemy));
    const auto after = spends();
    ASSERT_EQ(after.size(), before + 1);
    using P = engine::services::AnalyticsParam;
    // Comparing vectors checks the order of the parameters as well as their names and values.
    EXPECT_EQ(after.back().params, (std::vector<P>{{"virtual_currency_name", std::string("Gem")},
                                                   {"value", G(101613)},
                                                   {"source", std::string("pvp_nor_change_enemy")},
                                                   {"level", static_cast<int64_t>(game.GetStageCur())}}));
}
