// The tournament's requests of the real client against the devserver over HTTP: a ticket
// bought and a bracket made, a round won once the ceiling allows it, a loss retried and
// finished, the shop's day turning under a held list, the week's result, and the prices
// the client takes locally agreeing with the server's once the account is downloaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/WeaponRoad.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "state/SyncData.h"
#include "tables/_101_global_value.h"

namespace {

// The fixture keeps two copies of the account in play: the server's, changed through Seed, and the
// client's, held in GameData. A seeded change is not visible to the client until a request or a
// download brings it over, so tests seed first, then ask, then compare.
class KnockoutRoad : public testing_support::WeaponRoadTest {
protected:
    // The account is seeded before the login, so the download at the end brings the client the
    // gems, stage and weapon set here. The remaining time of the day is set high so that the day
    // does not turn in the middle of a test.
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_TRUE(Seed({{"action", "server_day"}, {"remain", "50000"}}));
        ASSERT_TRUE(Seed(
            {{"action", "server_value"}, {"id", "11"}, {"value", "1"}}));  // on whatever the settings serve
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "100000"}}));
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "30"}, {"best", "30"}}));
        // Weapons are cleared before the single grant, so the team is known exactly: one weapon,
        // in slot 0.
        ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
        ASSERT_TRUE(
            Seed({{"action", "grant_ego_weapon"}, {"key", "103101"}, {"soul_level", "20"}, {"slot", "0"}}));
        // With the player, 63 others fill the 64 places of a bracket.
        ASSERT_TRUE(Seed({{"action", "pvp_population"}, {"count", "63"}, {"strength", "0.1"}}));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        GameData::Instance().pSyncData().ClearInfos(loginSyncId);
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    }
    void TearDown() override {
        // The day is a setting of the server and not of this fixture, so it is set again by a
        // request, before the base is torn down.
        Seed({{"action", "server_day"}, {"run", "1"}});
        WeaponRoadTest::TearDown();
    }
    // Waits for the callback and also for the client's task queue to empty, so follow-up requests
    // have finished before a test reads the records. On a timeout it records a failure with the
    // open boxes' texts and returns an empty value, false or 0, so the missing result is not
    // dereferenced.
    template <class T>
    T Await(std::optional<T>& result) {
        EXPECT_TRUE(RunUntil([&] { return result.has_value() && client->IsAllTaskDone(); }))
            << testing::PrintToString(roadUI.BoxTexts());
        return result.value_or(T{});
    }
    // Turns a request with a bool callback into a plain call. The caller passes a lambda that
    // receives the callback and hands it to the request, and the answer comes back once Await has
    // it.
    bool Done(const std::function<void(std::function<void(bool)>)>& send) {
        std::optional<bool> ok;
        send([&](bool r) { ok = r; });
        return Await(ok);
    }
    // Returns the status itself and not a bool, so tests can tell 1, the accepted answer, from a
    // refusal's code.
    int32_t Process(bool isWin) {
        std::optional<int32_t> status;
        client->KnockoutStage_Process_Game(isWin, [&](int32_t s) { status = s; });
        return Await(status);
    }
    void Begin() {
        std::optional<bool> ok;
        client->KnockoutStage_Begin_Game([&](bool r) { ok = r; });
        ASSERT_TRUE(Await(ok));
    }
    static GameData& Game() { return GameData::Instance(); }
    static int64_t G(int32_t key) { return _101_global_value::Value1(key); }
    // The results are kept distinct: a slot above 0 for a round reached, 0 for a player who is
    // absent or has not got that far, and -1 for a round this helper does not read. A check for 0
    // therefore cannot pass because of an unsupported round.
    static int32_t MySlot(const std::vector<KnockoutStagePlayer>& bracket, int32_t round) {
        for (const auto& p : bracket)
            if (p.entry_id == Game().GetPlayerID()) {
                switch (round) {
                    case 64:
                        return p.entry_history64;
                    case 32:
                        return p.entry_history32;
                    default:
                        return -1;
                }
            }
        return 0;
    }
};

TEST_F(KnockoutRoad, ATicketARoundWonAndALossRetriedAndFinishedAgreeOnBothSides) {
    // The balance before any spending. The sum at the end is worked out from it.
    const int64_t start = Game().GetGem();
    // Changes the server's copy only; the info request on the next line is what brings the 0 to
    // the client.
    ASSERT_TRUE(Seed({{"action", "knockout_state"}, {"ticket", "0"}}));
    ASSERT_TRUE(Done([&](auto cb) { client->KnockoutStage_Get_Info(cb); }));
    EXPECT_EQ(Game()._knockout_stage_info.ticket, 0);
    const int32_t remain = Game()._knockout_stage_info.remain_buying_ticket;
    // More than one purchase must be left, because the day's last ticket has a price of its own
    // and the sum below uses the ordinary one.
    ASSERT_GT(remain, 1);

    // A ticket at the hub's price, taken as the hub takes it.
    ASSERT_TRUE(Done([&](auto cb) { client->KnockoutStage_Buy_Ticket(cb); }));
    EXPECT_EQ(Game()._knockout_stage_info.ticket, 1);
    EXPECT_EQ(Game()._knockout_stage_info.remain_buying_ticket, remain - 1);
    // The purchase request does not touch the gems, so the test takes the price itself. Leaving
    // this out would put the final balance 100 above the server's.
    Game().SetGem(Game().GetGem() - G(1011057));
    EXPECT_EQ(G(1011057), 100);

    ASSERT_TRUE(Done([&](auto cb) { client->KnockoutStage_Make_Game(cb); }));
    // A reference to the live record and not a copy. It is read here only until the next report
    // replaces the bracket.
    const auto& bracket = Game()._knockout_stage_players;
    ASSERT_EQ(bracket.size(), 64u);
    EXPECT_EQ(std::count_if(bracket.begin(), bracket.end(),
                            [](const KnockoutStagePlayer& p) { return p.entry_id == Game().GetPlayerID(); }),
              1);
    // Sorted, the 64 slots must read 1, 2, 3 up to 64, which rules out both a slot given twice and
    // one left empty.
    std::vector<int32_t> slots;
    for (const auto& p : bracket) slots.push_back(p.entry_history64);
    std::sort(slots.begin(), slots.end());
    for (int32_t i = 0; i < 64; ++i) EXPECT_EQ(slots[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(Game()._knockout_stage_info.current_stage, 64);
    // Making the bracket spent the one ticket that was bought.
    EXPECT_EQ(Game()._knockout_stage_info.ticket, 0);
    EXPECT_FALSE(Game()._knockout_stage_competitor.pWeapons().empty()) << "the snapshot builds its team";

    // A win too soon is refused with its box; once the floor has passed it goes through.
    ASSERT_NO_FATAL_FAILURE(Begin());
    // Asked for after the match has begun, so that the figure belongs to the match in progress.
    const double floor = SeedAnswer({{"action", "knockout_state"}})["shortest_win"].get<double>();
    // A step of 1 is meant to fall short of the shortest win, so the report is refused and neither
    // the stage nor the latest bracket moves.
    ASSERT_TRUE(Seed({{"action", "server_day"}, {"advance", "1"}}));
    EXPECT_NE(Process(true), 1);
    EXPECT_EQ(roadUI.boxes.size(), 1u);
    roadUI.boxes.clear();
    EXPECT_EQ(Game()._knockout_stage_info.current_stage, 64);
    EXPECT_TRUE(Game()._knockout_stage_players_latest.empty());
    // The step is sent as a whole number, so the floor is rounded up: 12.3 would become 13.
    // Rounding down could leave the win just short and have it refused again.
    ASSERT_TRUE(Seed(
        {{"action", "server_day"}, {"advance", std::to_string(static_cast<int64_t>(std::ceil(floor)))}}));
    ASSERT_EQ(Process(true), 1);
    EXPECT_EQ(Game()._knockout_stage_info.current_stage, 32);
    // The score is the round's own points plus the level bonus. Both are read from the client's
    // table, so this also shows that the table and the server agree.
    EXPECT_EQ(Game()._knockout_stage_info.current_score, G(1011059) + G(1011107));
    EXPECT_EQ(G(1011059), 100);
    EXPECT_EQ(Game()._knockout_stage_info_latest.current_stage, 64);
    ASSERT_EQ(Game()._knockout_stage_players_latest.size(), 64u);
    // In the kept bracket the player has no slot for the round of 32 yet, while the current one
    // below has given him one. That tells a copy made before the reply from one made after.
    EXPECT_EQ(MySlot(Game()._knockout_stage_players_latest, 32), 0) << "the round of 64 as it stood";
    EXPECT_GT(MySlot(Game()._knockout_stage_players, 32), 0);
    // The same report again is answered as the first.
    ASSERT_EQ(Process(true), 1);
    EXPECT_EQ(Game()._knockout_stage_info.current_stage, 32);
    EXPECT_EQ(Game()._knockout_stage_info.current_score, G(1011059) + G(1011107));

    // Lost, retried for gems, lost again, finished.
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_EQ(Process(false), 1);
    EXPECT_EQ(Game()._knockout_stage_info.lose_count, 1);
    // Taken just before the retry, so the 100 is measured apart from the ticket's price.
    const int64_t beforeRetry = Game().GetGem();
    ASSERT_TRUE(Done([&](auto cb) { client->KnockoutStage_Retry(cb); }));
    EXPECT_EQ(Game().GetGem(), beforeRetry - 100);
    EXPECT_EQ(Game()._knockout_stage_info.use_retry_gem, 1);
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_EQ(Process(false), 1);
    // The count goes from 1 to 2, so the retry did not wipe the first loss.
    EXPECT_EQ(Game()._knockout_stage_info.lose_count, 2);
    ASSERT_TRUE(Done([&](auto cb) { client->KnockoutStage_Finish(cb); }));
    // The current state of 0 comes from the info asked for after the finish, while the latest
    // record still holds the two losses from before it.
    EXPECT_EQ(Game()._knockout_stage_info.game_state, 0);
    EXPECT_EQ(Game()._knockout_stage_info_latest.lose_count, 2);
    // A finish the server refuses still moved the records it was sent for.
    Game()._knockout_stage_players.resize(3);
    EXPECT_FALSE(Done([&](auto cb) { client->KnockoutStage_Finish(cb); }));
    roadUI.boxes.clear();
    EXPECT_EQ(Game()._knockout_stage_players_latest.size(), 3u);

    const int64_t local = Game().GetGem();
    // One ticket and one retry at 100 each. The download that follows overwrites the client's
    // balance with the server's, so the local figure is saved first.
    EXPECT_EQ(local, start - 100 - 100);
    ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    EXPECT_EQ(Game().GetGem(), local) << "the server charged what the client took";
}

TEST_F(KnockoutRoad, TheShopsHeldListIsRefusedQuietlyAfterTheDayTurns) {
    ASSERT_TRUE(Seed({{"action", "knockout_shop"}, {"rows", "142001,142002"}}));
    // The score of 250 is put on the server and reaches the client with the info request below.
    ASSERT_TRUE(Seed({{"action", "knockout_state"}, {"current_score", "250"}}));
    ASSERT_TRUE(Done([&](auto cb) { client->KnockoutStage_Get_Info(cb); }));
    ASSERT_TRUE(Done([&](auto cb) { client->PvpKnockoutStage_Shop_Get(cb); }));
    // A reference into the held list, needed because the sold-out mark below must land in the list
    // itself.
    auto& items = Game().pPVPData().pShopItems();
    ASSERT_EQ(items.size(), 2u);
    // A copy, so the price and goods of the first offer remain available whatever happens to the
    // list later.
    const KnockoutStageShopItem offer = items[0];
    EXPECT_EQ(offer.item_type, 3);

    std::optional<int32_t> status;
    client->PvpKnockoutStage_Shop_Buy(offer.item_type, offer.item_count, [&](int32_t s) { status = s; });
    ASSERT_EQ(Await(status), 1);
    EXPECT_TRUE(roadUI.boxes.empty());
    // What the shop does with an accepted purchase.
    Game()._knockout_stage_info.current_score -= offer.need_score;
    Game().TakeReward(static_cast<Table_Enums::EItemType>(offer.item_type), offer.item_count);
    items[0].is_sold_out = 1;
    // Taken after the goods were credited, so the comparison at the end covers them too.
    const int64_t gems = Game().GetGem();
    ASSERT_TRUE(Done([&](auto cb) { client->KnockoutStage_Get_Info(cb); }));
    // The info from the server overwrites the locally reduced score. The same figure again means
    // both sides took the price once.
    EXPECT_EQ(Game()._knockout_stage_info.current_score, 250 - offer.need_score);

    // The day turns under the held list: the next buy of it is refused without a box.
    ASSERT_TRUE(Seed({{"action", "server_day"}, {"remain", "1"}}));
    ASSERT_TRUE(Seed({{"action", "server_day"}, {"advance", "2"}}));
    status.reset();
    client->PvpKnockoutStage_Shop_Buy(items[1].item_type, items[1].item_count,
                                      [&](int32_t s) { status = s; });
    EXPECT_EQ(Await(status), WebClient::kShopListChanged);
    EXPECT_TRUE(roadUI.boxes.empty());
    ASSERT_TRUE(Done([&](auto cb) { client->KnockoutStage_Get_Info(cb); }));
    // The refused purchase cost no score: the figure is still 250 less the first offer alone.
    EXPECT_EQ(Game()._knockout_stage_info.current_score, 250 - offer.need_score);
    ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    EXPECT_EQ(Game().GetGem(), gems) << "the goods the client credited are the server's";
}

TEST_F(KnockoutRoad, TheWeeksResultArrivesOnceWithItsMail) {
    ASSERT_TRUE(Done([&](auto cb) { client->KnockoutStage_Make_Game(cb); }));
    // A total this high is meant to put the player above the generated population, which the first
    // place checked below confirms.
    ASSERT_TRUE(Seed({{"action", "knockout_state"}, {"total_score", "2000000"}}));
    ASSERT_TRUE(Done([&](auto cb) { client->KnockoutStage_Get_Rank(0, 20, cb); }));
    EXPECT_EQ(Game()._knockout_stage_my_rank.rank, 1);
    ASSERT_FALSE(Game()._knockout_stage_top_rankers.empty());
    EXPECT_EQ(Game()._knockout_stage_top_rankers[0].score, 2000000);

    ASSERT_TRUE(Seed({{"action", "server_week"}, {"roll", "1"}}));
    // The remaining time is set again after the week has turned, so that no further day change
    // interferes with the claims.
    ASSERT_TRUE(Seed({{"action", "server_day"}, {"remain", "50000"}}));
    std::optional<std::pair<bool, std::optional<std::vector<KnockoutStageRankLastWeek>>>> got;
    client->KnockoutStage_Claim_Reward([&](bool ok, auto ranks) { got = {ok, ranks}; });
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    ASSERT_TRUE(got->first);
    ASSERT_TRUE(got->second.has_value());
    ASSERT_EQ(got->second->size(), 1u);
    EXPECT_EQ((*got->second)[0].rank, 1);
    EXPECT_EQ((*got->second)[0].score, 2000000);
    // Cleared so that the wait below ends on the second claim's own answer. That claim succeeds
    // without a list, so the week's result is handed out a single time.
    got.reset();
    client->KnockoutStage_Claim_Reward([&](bool ok, auto ranks) { got = {ok, ranks}; });
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->first);
    EXPECT_FALSE(got->second.has_value());
}

}  // namespace
