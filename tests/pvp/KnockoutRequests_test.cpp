// The tournament's requests against scripted replies: which records each reply replaces
// (a key absent or null leaves the held one), when the bracket is kept as the latest one,
// the local retry price, the shop's held list, the quiet shop status, and that a refusal
// or a reply of the wrong shape changes no record.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "fixtures/BuiltTableFiles.h"
#include "net/WebClientTestFixture.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"

namespace {

// The fixtures hold bare members without outer braces, so that Join can string them together and
// Reply can wrap the result. The figures here differ from a default record: a stage of 32 and 4
// tickets are what later checks look for when they ask whether the held info survived.
constexpr const char* kInfo =
    R"("knockoutstageinfo":{"ticket":4,"game_state":1,"current_stage":32,"lose_count":0,
                                  "use_retry_gem":0,"current_score":150,"total_score":900,"remain_buying_ticket":3})";
// Two entries are enough to tell brackets apart by size: a later reply carries one entry, so 2
// against 1 shows which bracket sits in which record.
constexpr const char* kPlayers =
    R"("knockoutstages":[{"entry_no":1,"entry_id":7,"entry_name":"Me","entry_history64":1,
                                     "entry_history32":1},{"entry_no":2,"entry_id":8,"entry_name":"Rival",
                                     "entry_history64":3,"entry_history32":2}])";
// Rank 3 is the player's own. The competitor's nested rank below is 9, so storing one in the place
// of the other fails the checks on a full reply.
constexpr const char* kRank = R"("rank":{"rank":3,"player_id":7,"score":900,"rank_max":40})";
constexpr const char* kCompetitor =
    R"("competitor_info":{"player_info":{"player_name":"Rival","player_level":12},
       "collection_reward":{"level_knight":0,"level_wizard":0,"level_cleric":0,"level_tank":0},
       "weapons":[],"abilities":[],"relics":[],"skins":[],
       "knockout_stage_rank":{"rank":9,"player_id":8}})";

// Builds a successful reply around the given members. The comma is written only when there are
// members, so Reply("") gives {"status":1} and stays valid JSON.
std::string Reply(const std::string& members) {
    return "{\"status\":1" + (members.empty() ? "" : "," + members) + "}";
}

// A comma goes before a part only once some text has been written, so there is none at the front:
// the parts a and b become a,b and a single part is returned as it is.
std::string Join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}

}  // namespace

class KnockoutRequests : public testing_support::WebClientTest {
protected:
    // The base is set up first, then the value table, because the retry price is read through G.
    // The gem balance is set last, so each test starts from 10000 whatever Init leaves behind, and
    // the expected balances can be worked out from that figure.
    void SetUp() override {
        WebClientTest::SetUp();
        testing_support::LoadBuiltTable<_101_global_value_Loader>();
        GameData::Instance().Init(true);
        GameData::Instance().SetGem(10000);
    }
    // The scripted transport answers within a frame: a few frames send, answer and apply
    // what is queued (two requests in a row for a finish).
    void Settle() { Frames(8); }
    // The reply is scripted before the request is sent, so it is already waiting when the
    // transport looks for it. One reply is queued per call; a request that leads to a second one,
    // as a finish that succeeds does, has to script both itself.
    void Answer(const std::function<void()>& send, const std::string& reply) {
        http->Script(engine::net::ScriptedReply::Ok(reply));
        send();
        Settle();
    }
    static GameData& Game() { return GameData::Instance(); }
    static int64_t G(int32_t key) { return _101_global_value::Value1(key); }
    // The tournament's records as plain figures, for before/after comparisons.
    static auto Records() {
        // The result is built from copies, so a value taken before a request does not move with
        // the records. It is a sample and not a full image: players are compared by name and
        // number and the deck by its first slot alone, so a test about another field must check
        // that field directly.
        const GameData& g = Game();
        const auto info = [](const KnockoutStageInformation& i) {
            return std::tuple{i.ticket,        i.game_state,    i.current_stage, i.lose_count,
                              i.use_retry_gem, i.current_score, i.total_score,   i.remain_buying_ticket};
        };
        const auto names = [](const std::vector<KnockoutStagePlayer>& list) {
            std::vector<std::string> out;
            // Gives text such as Rival@2, so a changed order, name or number shows up in the
            // comparison.
            for (const auto& p : list) out.push_back(p.entry_name + "@" + std::to_string(p.entry_no));
            return out;
        };
        return std::tuple{info(g._knockout_stage_info),
                          info(g._knockout_stage_info_latest),
                          names(g._knockout_stage_players),
                          names(g._knockout_stage_players_latest),
                          g._knockout_stage_my_rank.rank,
                          g._knockout_stage_top_rankers.size(),
                          g._knockout_stage_competitor.pName(),
                          g._knockout_stage_deck.equip_0,
                          g.GetGem()};
    }
    // A tournament held: the full make reply applied.
    void Hold() {
        // The optional tells a callback that never ran from one that ran with false. A failed
        // ASSERT leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        std::optional<bool> ok;
        Answer([&] { client->KnockoutStage_Make_Game([&](bool r) { ok = r; }); },
               Reply(Join({kInfo, kPlayers, kRank, kCompetitor})));
        ASSERT_EQ(ok, true);
    }
};

TEST_F(KnockoutRequests, TheTournamentKeysReplaceOnlyWhatTheReplyHolds) {
    ASSERT_NO_FATAL_FAILURE(Hold());
    EXPECT_EQ(Game()._knockout_stage_info.current_stage, 32);
    // The size must be asserted before the second entry is read, since indexing a shorter list
    // would be undefined.
    ASSERT_EQ(Game()._knockout_stage_players.size(), 2u);
    EXPECT_EQ(Game()._knockout_stage_players[1].entry_name, "Rival");
    EXPECT_EQ(Game()._knockout_stage_my_rank.rank, 3);
    EXPECT_EQ(Game()._knockout_stage_competitor.pName(), "Rival");
    EXPECT_EQ(Game()._knockout_stage_competitor.pLevel(), 12);
    ASSERT_TRUE(Game()._knockout_stage_competitor.pKnockoutStageMyRank().has_value());
    EXPECT_EQ(Game()._knockout_stage_competitor.pKnockoutStageMyRank()->rank, 9);
    // The whole list of commands is compared, not just its last entry, so a request sent ahead of
    // the make would fail here.
    EXPECT_TRUE(Cmds() == std::vector<std::string>{"/pvp_knockout_stage_make_game"}) << "no flush first";
    ASSERT_FALSE(waits.empty());
    EXPECT_EQ(waits.front(), (std::pair<bool, bool>{true, true}));

    // Each key absent or null, through each of the three requests that read them.
    struct Request {
        const char* name;
        std::function<void()> send;
    };
    // The callbacks are null on purpose: the checks below then also show that the records are
    // applied when the caller does not ask for an answer.
    const std::vector<Request> requests = {
        {"make", [&] { client->KnockoutStage_Make_Game(nullptr); }},
        {"get-info", [&] { client->KnockoutStage_Get_Info(nullptr); }},
        {"process", [&] { client->KnockoutStage_Process_Game(true, nullptr); }},
    };
    // Stage 16 differs from the 32 that Hold leaves, so it proves the reply was applied, while the
    // other records are expected to stay as held.
    const std::string info = R"("knockoutstageinfo":{"current_stage":16})";
    for (const Request& r : requests) {
        // The first form leaves the other three keys out, the second names them with null. Both
        // must have the same effect, which gives six runs over the three requests.
        for (const std::string& reply :
             {Reply(info), Reply(info + R"(,"knockoutstages":null,"rank":null,"competitor_info":null)")}) {
            SCOPED_TRACE(std::string(r.name) + " " + reply);
            // Held again on each pass, because the pass before left stage 16. Without this, a
            // reply that was ignored would still pass the stage check.
            ASSERT_NO_FATAL_FAILURE(Hold());
            Answer(r.send, reply);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(Game()._knockout_stage_info.current_stage, 16);
            EXPECT_EQ(Game()._knockout_stage_players.size(), 2u);
            EXPECT_EQ(Game()._knockout_stage_my_rank.rank, 3);
            EXPECT_EQ(Game()._knockout_stage_competitor.pName(), "Rival");
        }
    }
    // Get-info's success always carries the info: without it the reply is refused whole.
    ASSERT_NO_FATAL_FAILURE(Hold());
    const auto before = Records();
    // The rank sent is 1 and the held one is 3, so applying the readable part of this reply before
    // refusing it would change the records and fail the comparison.
    Answer([&] { client->KnockoutStage_Get_Info(nullptr); }, Reply(R"("rank":{"rank":1})"));
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{Text(WebClient::kTextHandlerFailed)});
    EXPECT_EQ(Records(), before);
}

TEST_F(KnockoutRequests, ProcessKeepsTheLatestBracketOnlyOnSuccessAndFinishAlwaysBeforeSending) {
    ASSERT_NO_FATAL_FAILURE(Hold());
    std::optional<int32_t> status;
    // One sender is shared by the refused, misshapen and accepted replies, so the reply is the
    // only thing that differs between them. The status is captured by reference and keeps its last
    // value until it is reset.
    const auto process = [&] { client->KnockoutStage_Process_Game(true, [&](int32_t s) { status = s; }); };
    // Refused: the box and the status; a reply of the wrong shape: the retry box. Nothing kept.
    auto before = Records();
    // A negative status reaches both the player, as a box, and the caller, through the callback.
    Answer(process, R"({"status":-5})");
    EXPECT_EQ(status, -5);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -5"});
    EXPECT_EQ(Records(), before);
    // Boxes pile up until cleared, and the texts are compared as a whole list, so each step must
    // start from an empty one.
    boxes.clear();
    // The info in this reply is well formed and would move the stage to 16, but the bracket is an
    // object where a list is expected. The unchanged records show that the good half is not
    // applied on its own and that the bracket is not kept as the latest either.
    Answer(process, Reply(R"("knockoutstageinfo":{"current_stage":16},"knockoutstages":{"entry_no":1})"));
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{Text(WebClient::kTextHandlerFailed)});
    EXPECT_EQ(Records(), before);
    // The answer to the repeat is scripted before the box's button is pressed, because the press
    // sends the request again. A refusal is used so that the exchange ends with the held records
    // still at stage 32.
    http->Script(engine::net::ScriptedReply::Ok(R"({"status":-5})"));
    Press();
    Settle();
    boxes.clear();
    // The repeat must carry the same win as the first attempt. The fallback of -1 tells a missing
    // key from a reported loss, which is 0.
    EXPECT_EQ(Opened(Sent(SentCount() - 1)).value("is_win", -1), 1);

    // Cleared so that the 1 expected next can only come from the reply that follows.
    status.reset();
    // The reply moves the stage from 32 to 16 and the bracket from two entries to one. Afterwards
    // the latest records must hold 32 and two entries, the current ones 16 and one, which shows
    // the copy was taken before the replacement.
    Answer(process, Reply(R"("knockoutstageinfo":{"current_stage":16},
                               "knockoutstages":[{"entry_no":1,"entry_name":"Me","entry_history16":1}])"));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Game()._knockout_stage_info_latest.current_stage, 32);
    ASSERT_EQ(Game()._knockout_stage_players_latest.size(), 2u);
    EXPECT_EQ(Game()._knockout_stage_info.current_stage, 16);
    EXPECT_EQ(Game()._knockout_stage_players.size(), 1u);
    // A loss is reported as 0. The reply is a refusal, so the round of 16 stays current for the
    // finish that follows.
    Answer([&] { client->KnockoutStage_Process_Game(false, nullptr); }, R"({"status":-5})");
    boxes.clear();
    EXPECT_EQ(Opened(Sent(SentCount() - 1)).value("is_win", -1), 0);

    // Finish keeps the round of 16 as the latest even though the request fails.
    std::optional<bool> finished;
    // The latest records held stage 32 and two entries until now. They become 16 and one entry
    // although the reply is -9, so the copy cannot depend on the answer.
    Answer([&] { client->KnockoutStage_Finish([&](bool ok) { finished = ok; }); }, R"({"status":-9})");
    EXPECT_EQ(finished, false);
    EXPECT_EQ(Game()._knockout_stage_info_latest.current_stage, 16);
    EXPECT_EQ(Game()._knockout_stage_players_latest.size(), 1u);
    boxes.clear();

    // A finish that goes through asks for the info and answers once that answered, whatever it said.
    finished.reset();
    // Taken before the finish, so the two new commands can be found at this index and the next,
    // whatever was sent earlier in the test.
    const size_t sent = SentCount();
    // Replies are used in the order they are scripted: the first accepts the finish, the second
    // refuses the info request that follows it.
    http->Script(engine::net::ScriptedReply::Ok(R"({"status":1})"));
    http->Script(engine::net::ScriptedReply::Ok(R"({"status":-3})"));
    client->KnockoutStage_Finish([&](bool ok) { finished = ok; });
    Settle();
    // The finish reports its own success even though the follow-up was refused with -3. That
    // refusal still shows its box.
    EXPECT_EQ(finished, true);
    EXPECT_EQ(Cmds().size(), sent + 2);
    EXPECT_EQ(Cmds()[sent], "/pvp_knockout_stage_finish");
    EXPECT_EQ(Cmds()[sent + 1], "/pvp_knockout_stage_get_info");
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -3"});
}

TEST_F(KnockoutRequests, RetryAndTicketApplyOnlyOnSuccessWithTheRetryPriceTakenLocally) {
    ASSERT_NO_FATAL_FAILURE(Hold());
    std::optional<bool> ok;
    auto before = Records();
    // The four requests share one result variable and one refusal, so the same set of checks
    // covers them. The earlier copy of the records includes the gems, so a price taken before the
    // answer would show.
    for (const auto& send : std::vector<std::function<void()>>{
             [&] { client->KnockoutStage_Retry([&](bool r) { ok = r; }); },
             [&] { client->KnockoutStage_Buy_Ticket([&](bool r) { ok = r; }); },
             [&] { client->KnockoutStage_Get_Rank(0, 20, [&](bool r) { ok = r; }); },
             [&] { client->KnockoutStage_Get_Deck([&](bool r) { ok = r; }); }}) {
        // Without the reset, the false left by one request would stand in for a callback the next
        // one never made.
        ok.reset();
        Answer(send, R"({"status":-7})");
        EXPECT_EQ(ok, false);
        EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -7"});
        EXPECT_EQ(Records(), before);
        boxes.clear();
    }
    // The reply holds nothing but its status, so both the used-retry mark and the charge must come
    // from the client: 10000 less the price of 100 leaves 9900.
    Answer([&] { client->KnockoutStage_Retry([&](bool r) { ok = r; }); }, R"({"status":1})");
    EXPECT_EQ(ok, true);
    EXPECT_EQ(Game()._knockout_stage_info.use_retry_gem, 1);
    EXPECT_EQ(Game().GetGem(), 10000 - G(1011083));
    EXPECT_EQ(G(1011083), 100);

    // The ticket goes from 4 to 5 and the purchases left from 3 to 2. The used-retry mark was 1
    // and is not in the reply, so its fall to 0 shows that the record is replaced and not merged
    // field by field.
    Answer([&] { client->KnockoutStage_Buy_Ticket(nullptr); },
           Reply(R"("knockoutstageinfo":{"ticket":5,"remain_buying_ticket":2})"));
    EXPECT_EQ(Game()._knockout_stage_info.ticket, 5);
    EXPECT_EQ(Game()._knockout_stage_info.remain_buying_ticket, 2);
    EXPECT_EQ(Game()._knockout_stage_info.use_retry_gem, 0) << "replaced whole";
    EXPECT_EQ(Game().GetGem(), 10000 - G(1011083)) << "the ticket's price is the server's";

    // The second ranker has no score, so a row with a field left out must still be accepted. The
    // player's own rank arrives beside the list and replaces the held 3 with 12.
    Answer([&] { client->KnockoutStage_Get_Rank(0, 20, nullptr); },
           Reply(R"("ranker":[{"rank":1,"player_name":"A","score":500},{"rank":2,"player_name":"B"}],
                    "my_rank":{"rank":12,"rank_max":40})"));
    ASSERT_EQ(Game()._knockout_stage_top_rankers.size(), 2u);
    EXPECT_EQ(Game()._knockout_stage_top_rankers[0].player_name, "A");
    EXPECT_EQ(Game()._knockout_stage_my_rank.rank, 12);
    const auto rank = Opened(Sent(SentCount() - 1));
    EXPECT_EQ(rank.value("offset", -1), 0);
    EXPECT_EQ(rank.value("limit", -1), 20);
    // A null list and an absent own rank are both covered here: the two rankers and rank 12 have
    // to remain.
    Answer([&] { client->KnockoutStage_Get_Rank(0, 20, nullptr); }, Reply(R"("ranker":null)"));
    EXPECT_EQ(Game()._knockout_stage_top_rankers.size(), 2u);
    EXPECT_EQ(Game()._knockout_stage_my_rank.rank, 12);

    Answer([&] { client->KnockoutStage_Set_Deck(77, 3, nullptr); }, Reply(R"("deck":{"id":1,"equip_3":77})"));
    EXPECT_EQ(Game()._knockout_stage_deck.equip_3, 77);
    const auto deck = Opened(Sent(SentCount() - 1));
    // The type of the fallback decides the type read, so the 64-bit zero keeps the weapon's id
    // from being narrowed.
    EXPECT_EQ(deck.value("ego_id", int64_t{0}), 77);
    EXPECT_EQ(deck.value("slot_no", -1), 3);
}

TEST_F(KnockoutRequests, TheShopAnswersFromItsHeldListUntilItMustAskAndItsChangedListStatusIsQuiet) {
    // A reference to the live shop data, so the sizes and the flag read below are the current ones
    // after each request.
    PVPData& pvp = Game().pPVPData();
    std::optional<bool> ok;
    const std::string list = Reply(R"("shopItems":[{"id":1,"item_type":3,"item_count":10,"need_score":100},
                              {"id":2,"item_type":9,"item_count":1,"need_score":50,"is_sold_out":1}])");
    Answer([&] { client->PvpKnockoutStage_Shop_Get([&](bool r) { ok = r; }); }, list);
    EXPECT_EQ(ok, true);
    ASSERT_EQ(pvp.pShopItems().size(), 2u);
    EXPECT_EQ(pvp.pShopItems()[0].item_count, 10);
    EXPECT_EQ(pvp.pShopItems()[1].is_sold_out, 1);

    // Held and not flagged: at once, nothing sent.
    const size_t sent = SentCount();
    ok.reset();
    client->PvpKnockoutStage_Shop_Get([&](bool r) { ok = r; });
    EXPECT_EQ(ok, true);
    Settle();
    EXPECT_EQ(SentCount(), sent);

    // Flagged: asked again, the list replaced and the flag cleared; a refusal keeps both.
    pvp.pIsMustRequestShopItems(true);
    // The flag has to outlive a refusal, otherwise the next call would answer from the old list
    // and not ask again. The two held rows stay for the same step.
    Answer([&] { client->PvpKnockoutStage_Shop_Get([&](bool r) { ok = r; }); }, R"({"status":-7})");
    EXPECT_EQ(ok, false);
    EXPECT_TRUE(pvp.pIsMustRequestShopItems());
    EXPECT_EQ(pvp.pShopItems().size(), 2u);
    boxes.clear();
    // One row replaces two. A size of 1 and not 3 shows that the new list is not added to the old
    // one.
    Answer([&] { client->PvpKnockoutStage_Shop_Get([&](bool r) { ok = r; }); },
           Reply(R"("shopItems":[{"id":3,"item_type":1,"item_count":5,"need_score":70}])"));
    EXPECT_EQ(ok, true);
    EXPECT_FALSE(pvp.pIsMustRequestShopItems());
    ASSERT_EQ(pvp.pShopItems().size(), 1u);
    EXPECT_EQ(pvp.pShopItems()[0].item_type, 1);

    struct Case {
        std::string reply;
        int32_t status;
        std::vector<std::string> boxes;
    };
    // The last two codes differ by one, so the quiet treatment must belong to the exact status and
    // not to a range of them. In all three cases the caller still receives the status.
    for (const Case& c : {Case{R"({"status":1})", 1, {}}, Case{R"({"status":-112012001})", -112012001, {}},
                          Case{R"({"status":-112012002})", -112012002, {"ERROR CODE : -112012002"}}}) {
        SCOPED_TRACE(c.reply);
        std::optional<int32_t> status;
        Answer([&] { client->PvpKnockoutStage_Shop_Buy(1, 5, [&](int32_t s) { status = s; }); }, c.reply);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(roadUI.BoxTexts(), c.boxes);
        boxes.clear();
        const auto buy = Opened(Sent(SentCount() - 1));
        EXPECT_EQ(buy.value("item_type", 0), 1);
        EXPECT_EQ(buy.value("item_count", 0), 5);
    }
    // This test never holds a tournament, so the score starts at 0. The accepted purchase did not
    // take anything from it.
    EXPECT_EQ(Game()._knockout_stage_info.current_score, 0) << "the caller applies a purchase";
}

TEST_F(KnockoutRequests, ClaimRewardPassesTheWeeksResultsOrNone) {
    // The expected results are a count inside an optional: no value means the caller gets no list
    // at all, which is a different answer from an empty list.
    struct Case {
        std::string reply;
        bool ok;
        std::optional<size_t> results;
    };
    // A null list and a missing one both count as success without results. The refusal also has no
    // results and differs from them only in its first value.
    for (const Case& c :
         {Case{Reply(R"("last_ranks":[{"id":1,"rank":4,"player_id":7,"score":800,"player_count":90}])"), true,
               1},
          Case{Reply(R"("last_ranks":null)"), true, std::nullopt}, Case{Reply(""), true, std::nullopt},
          Case{R"({"status":-7})", false, std::nullopt}}) {
        SCOPED_TRACE(c.reply);
        // The outer optional records whether the callback ran; the inner one is the answer itself.
        // Both are needed, because having no results is a valid answer.
        std::optional<std::pair<bool, std::optional<std::vector<KnockoutStageRankLastWeek>>>> got;
        Answer([&] { client->KnockoutStage_Claim_Reward([&](bool ok, auto ranks) {
                         got = {ok, ranks};
                     }); },
               c.reply);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->first, c.ok);
        EXPECT_EQ(got->second.has_value(), c.results.has_value());
        // Rows are read only when both sides have some, so a mismatch already reported above does
        // not lead to reading an empty optional.
        if (got->second && c.results) {
            ASSERT_EQ(got->second->size(), *c.results);
            EXPECT_EQ((*got->second)[0].rank, 4);
            EXPECT_EQ((*got->second)[0].player_count, 90);
        }
        boxes.clear();
    }
}
