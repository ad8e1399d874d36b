// The devserver's knockout tournament spoken raw, as a forged client would: tickets and
// their prices from the server's own counts, a 64-entry bracket whose rounds keep their
// slots without gaps, wins bound to a begun game and to the team's ceiling and answered
// once, the one paid retry, a bounded ranking, the week's result mailed once and a daily
// shop that sells only its own offers. Every refusal leaves the account as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerApi.h"
#include "tables/_101_global_value.h"

namespace {

using Json = nlohmann::ordered_json;

// Fixture shared by the tests below. Control and MustControl set the server's state directly, Cmd
// sends a request as a game client would, and Everything photographs the account so that a refused
// request can be shown to have changed nothing. Time moves only through Advance or a clock
// control, because SetUp stops the day clock.
class KnockoutServer : public testing_support::DevServerApiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpDevice("knockout-"));
        // G reads this table inside the test process, so it has to be loaded before a test asks
        // for a price or a reward.
        testing_support::LoadBuiltTable<_101_global_value_Loader>();
        // Mid-day, the day clock stopped: every wait below is a step of it.
        MustControl("server_day", {{"remain", "50000"}});
        MustControl("server_value", {{"id", "11"}, {"value", "1"}});  // on whatever the settings serve
        // The 63 others and the player's own entry make up the 64 of the bracket.
        MustControl("pvp_population", {{"count", "63"}, {"strength", "0.1"}});
        MustControl("set_stage", {{"cur", "30"}, {"best", "30"}});
        MustControl("set_currency", {{"currency", "gem"}, {"value", "100000"}});
        MustControl("clear_weapons");
        // Granted after the clear, so that the account starts each test with this weapon in slot 0
        // and nothing left from before.
        MustControl("grant_ego_weapon", {{"key", "103101"}, {"soul_level", "20"}, {"slot", "0"}});
    }
    // Sets the clock running again, since SetUp stopped it on the server and not just for this
    // object. The control is sent before the base class takes its own part down.
    void TearDown() override {
        MustControl("server_day", {{"run", "1"}});
        DevServerApiTest::TearDown();
    }
    // Expected prices, points and rewards come through here, so a test follows the table when a
    // value is changed. The few literals checked beside it pin the values that a test's arithmetic
    // depends on.
    static int64_t G(int32_t key) { return _101_global_value::Value1(key); }
    // The fields are JSON values and are sent with the types given, which lets a test send a text
    // where a number belongs, or leave a field out. The command is written last and replaces a
    // "cmd" already in the fields.
    Json Cmd(const char* cmd, Json fields = Json::object()) {
        fields["cmd"] = cmd;
        return Api(fields);
    }
    // 1 is success. A reply without a status reads as 0, so it counts as refused in the checks
    // against 1.
    static int64_t Status(const Json& reply) { return reply.value("status", int64_t{0}); }
    // Called without fields it only reads the state. The HTTP code, the first half of the pair, is
    // dropped here; tests that care about it call Control themselves.
    Json Tournament(engine::net::FormFields set = {}) {
        return Control("knockout_state", std::move(set)).second;
    }
    // The account with its tournament record, for before/after comparisons of a refusal.
    Json Everything() {
        // Joins three sources: the held state, the tournament record and the mails. Comparing two
        // of these catches a ticket, a gem, a point or a mail that a refused request moved.
        Json all = HeldState();
        all["knockout"] = Tournament()["record"];
        all["mails"] = Cmd("/get_mail")["mails"];
        return all;
    }
    // The control takes whole seconds, so a fraction is rounded up: a wait of 6.2 s becomes 7.
    // Rounding down would end a wait just short of the server's limit and turn an allowed win into
    // a refused one.
    void Advance(double seconds) {
        MustControl("server_day", {{"advance", std::to_string(static_cast<int64_t>(std::ceil(seconds)))}});
    }
    int64_t Gems() { return HeldState()["asset"].value("gem", int64_t{0}); }
    // Seconds a win over the current opponent needs after its begin, by the server's rule.
    double Floor() {
        // The value belongs to the present opponent, so it is read anew for each round. ASSERT
        // macros cannot be used in a function that returns a value; a missing field is therefore
        // recorded with EXPECT and a huge wait is returned.
        const Json state = Tournament();
        EXPECT_TRUE(state.contains("shortest_win")) << state.dump();
        return state.value("shortest_win", 1e9);
    }
    // The points a won round pays this account (level below 50 at stage 30).
    static int64_t Points(int32_t stage) {
        // Turns the round size into an offset from the first key: 64 gives 6 - 6 = 0 and key
        // 1011059, 32 gives 1, and the final, 2, gives 5 and key 1011064. The stage must be a
        // power of two from 2 to 64. The value at 1011107 is added to every round alike.
        const int32_t index = 6 - static_cast<int32_t>(std::log2(stage));
        return G(1011059 + index) + G(1011107);
    }
    // Plays one round in the order the server demands: begin, wait out the shortest win, report.
    // The floor counts from the begin, so waiting first would not help. The reply is returned
    // unchecked, and the caller tests its status.
    Json WinRound() {
        EXPECT_EQ(Status(Cmd("/pvp_knockout_stage_begin_game")), 1);
        Advance(Floor());
        return Cmd("/pvp_knockout_stage_process_game", {{"is_win", 1}});
    }
    // Every round of the bracket up to the current one holds the slots 1..N, each once,
    // and the player's entry is in it.
    void ExpectWholeRounds(const Json& reply, int32_t down_to) {
        const Json& bracket = reply["knockoutstages"];
        // A fatal failure leaves only this helper, not the test, which is why callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(bracket.size(), 64u);
        const int64_t me = reply["knockoutstageinfo"]["id"].get<int64_t>();
        int mine = 0;
        for (const auto& e : bracket) mine += e["entry_id"] == me ? 1 : 0;
        EXPECT_EQ(mine, 1);
        // Halves from 64 to down_to, both included: with 16 it checks the rounds of 64, 32 and 16.
        // Earlier rounds are checked again each time, so a later settlement that rewrote an old
        // slot would show.
        for (int32_t n = 64; n >= down_to; n /= 2) {
            std::vector<int32_t> slots;
            for (const auto& e : bracket) {
                const int32_t s = e["entry_history" + std::to_string(n)].get<int32_t>();
                // Zero or less means the entry did not reach that round.
                if (s > 0) slots.push_back(s);
            }
            std::sort(slots.begin(), slots.end());
            // One comparison of the sorted slots finds a gap, a duplicate and a wrong number of
            // entries together: 1, 2, 2, 4 differs from 1, 2, 3, 4, and so does 1, 2, 3.
            std::vector<int32_t> whole(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i) whole[static_cast<size_t>(i)] = i + 1;
            EXPECT_EQ(slots, whole) << "round of " << n;
            for (const auto& e : bracket) {
                if (e["entry_id"] != me) continue;
                EXPECT_GT(e["entry_history" + std::to_string(n)], 0) << n;
            }
        }
    }
};

// Starts from no tickets, so that after the n-th purchase the ticket count must be n itself.
TEST_F(KnockoutServer, TicketsAreChargedFromTheServersCountAndFilledEachDay) {
    EXPECT_EQ(Tournament()["record"]["ticket"], G(1011054));
    MustControl("knockout_state", {{"ticket", "0"}});
    const int64_t purchases = G(1011056);
    // Fixed here because the loop takes the tenth purchase as the day's last.
    ASSERT_EQ(purchases, 10);
    int64_t gems = Gems();
    for (int64_t n = 1; n <= purchases; ++n) {
        const Json bought = Cmd("/pvp_knockout_stage_buy_ticket");
        ASSERT_EQ(Status(bought), 1) << bought.dump();
        EXPECT_EQ(bought["knockoutstageinfo"]["ticket"], n);
        EXPECT_EQ(bought["knockoutstageinfo"]["remain_buying_ticket"], purchases - n);
        // The last purchase of the day has its own price, 1011058; the nine before it cost
        // 1011057. The balance is read again after each one, so every charge is checked alone.
        EXPECT_EQ(Gems(), gems - G(n == purchases ? 1011058 : 1011057)) << n;
        gems = Gems();
    }
    const Json spent = Everything();
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_buy_ticket")), 1) << "no purchase left today";
    EXPECT_EQ(Everything(), spent);

    // The next day: purchases back, tickets kept above the fill.
    MustControl("server_day", {{"remain", "1"}});
    // One second was left of the day, so two seconds land just past the turn.
    Advance(2);
    const Json info = Cmd("/pvp_knockout_stage_get_info")["knockoutstageinfo"];
    // The daily fill is a lower bound and not a reset: ten bought tickets stay ten if the fill is
    // smaller, and would be raised if it were larger.
    EXPECT_EQ(info["ticket"], std::max<int64_t>(purchases, G(1011054)));
    EXPECT_EQ(info["remain_buying_ticket"], purchases);
    // One gem below the price. The day's purchases have just come back, so the balance is what
    // stands in the way.
    MustControl("set_currency", {{"currency", "gem"}, {"value", std::to_string(G(1011057) - 1)}});
    const Json poor = Everything();
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_buy_ticket")), 1);
    EXPECT_EQ(Everything(), poor);
    // A day with fewer tickets than the fill is filled up to it.
    MustControl("knockout_state", {{"ticket", "1"}});
    MustControl("server_day", {{"remain", "1"}});
    Advance(2);
    EXPECT_EQ(Cmd("/pvp_knockout_stage_get_info")["knockoutstageinfo"]["ticket"], G(1011054));
}

// Checks the refusals without a ticket or a run first, then the drawn bracket, then that a running
// tournament can be neither replaced nor redrawn.
TEST_F(KnockoutServer, MakeTakesATicketAndDrawsA64EntryBracketWithThePairedOpponent) {
    MustControl("knockout_state", {{"ticket", "0"}});
    const Json none = Everything();
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_make_game")), 1) << "no ticket";
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_finish")), 1) << "no run to finish";
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_begin_game")), 1) << "no run to play";
    EXPECT_EQ(Everything(), none);
    // Two tickets, so that one is left after the make and the second make further down is refused
    // for the run in progress, not for want of a ticket.
    MustControl("knockout_state", {{"ticket", "2"}});

    const Json made = Cmd("/pvp_knockout_stage_make_game");
    ASSERT_EQ(Status(made), 1) << made.dump();
    const Json& info = made["knockoutstageinfo"];
    EXPECT_EQ(info["ticket"], 1);
    EXPECT_EQ(info["game_state"], 1);
    EXPECT_EQ(info["current_stage"], 64);
    EXPECT_EQ(info["lose_count"], 0);
    EXPECT_EQ(info["use_retry_gem"], 0);
    ASSERT_NO_FATAL_FAILURE(ExpectWholeRounds(made, 64));
    // entry_no is the slot of the round being played; the opponent is the pair's other slot.
    const int64_t me = info["id"].get<int64_t>();
    int32_t mySlot = 0;
    for (const auto& e : made["knockoutstages"]) {
        EXPECT_LE(e["entry_id"].get<int64_t>(), INT32_MAX) << "the records are 32-bit";
        EXPECT_EQ(e["entry_no"], e["entry_history64"]);
        // The player_id of every row is the account that owns the bracket; entry_id tells the
        // participants apart.
        EXPECT_EQ(e["player_id"], me);
        if (e["entry_id"] == me) mySlot = e["entry_no"].get<int32_t>();
    }
    // Slots meet in pairs 1-2, 3-4 and so on, the odd one first: slot 5 plays 6, and slot 6 plays
    // 5.
    const int32_t theirSlot = mySlot % 2 == 1 ? mySlot + 1 : mySlot - 1;
    std::string theirName;
    for (const auto& e : made["knockoutstages"])
        if (e["entry_no"] == theirSlot) theirName = e["entry_name"].get<std::string>();
    ASSERT_TRUE(made["competitor_info"].is_object());
    EXPECT_EQ(made["competitor_info"]["player_info"]["player_name"], theirName);
    EXPECT_TRUE(made["competitor_info"].contains("knockout_stage_rank"));
    EXPECT_FALSE(made["competitor_info"]["weapons"].empty());
    EXPECT_EQ(made["rank"]["player_id"], me);

    const Json running = Everything();
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_make_game")), 1) << "a run is in progress";
    EXPECT_EQ(Everything(), running);
    const Json again = Cmd("/pvp_knockout_stage_get_info");
    // Reading the info again returns the stored bracket, not a new draw.
    EXPECT_EQ(again["knockoutstages"], made["knockoutstages"]);
}

// Walks one round through its refusals up to the accepted win, then repeats the report. The steps
// depend on each other, since each wait adds to the time since the last begin.
TEST_F(KnockoutServer, AWinIsBoundToItsBegunGameAndTheCeilingAndAnsweredOnce) {
    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_make_game")), 1);
    Json before = Everything();
    struct Refused {
        const char* name;
        const char* cmd;
        Json fields;
    };
    // None of these may change anything, so one snapshot serves all three.
    for (const Refused& r :
         {Refused{"a win without a begin", "/pvp_knockout_stage_process_game", {{"is_win", 1}}},
          Refused{"a loss without a begin", "/pvp_knockout_stage_process_game", {{"is_win", 0}}},
          Refused{"a retry before a loss", "/pvp_knockout_stage_retry", Json::object()}}) {
        EXPECT_NE(Status(Cmd(r.cmd, r.fields)), 1) << r.name;
        EXPECT_EQ(Everything(), before) << r.name;
    }
    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_begin_game")), 1);
    const double floor = Floor();
    // The steps below need a floor well above one second: a win after 1 s has to be too early, and
    // floor - 1 has to be a real wait.
    ASSERT_GE(floor, 6) << "the match-start panel and the match's own routines";
    before = Everything();
    Advance(1);
    for (const Refused& r :
         {Refused{"a win 1 s after the begin", "/pvp_knockout_stage_process_game", {{"is_win", 1}}},
          Refused{"is_win 2", "/pvp_knockout_stage_process_game", {{"is_win", 2}}},
          Refused{"no is_win", "/pvp_knockout_stage_process_game", Json::object()}}) {
        EXPECT_NE(Status(Cmd(r.cmd, r.fields)), 1) << r.name;
        // The clock has moved since the snapshot, and the comparison is confined to the tournament
        // record and the assets.
        Json now = Everything();
        EXPECT_EQ(now["knockout"], before["knockout"]) << r.name;
        EXPECT_EQ(now["asset"], before["asset"]) << r.name;
    }
    // A begin again (the app closed mid-fight) restarts the clock: the floor counts from it.
    Advance(floor);
    // By now more than the floor has passed since the first begin, so a win would have been due.
    // The second begin voids that time, and the win sent right after it is refused.
    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_begin_game")), 1);
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_process_game", {{"is_win", 1}})), 1);
    // Tests both sides of the limit, counted from the second begin. With a floor of 8 the win is
    // refused at 7 s and taken at 8 s; with 6.5 the waits round to 6 s and then 7 s.
    Advance(floor - 1);
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_process_game", {{"is_win", 1}})), 1);
    Advance(1);

    const Json won = Cmd("/pvp_knockout_stage_process_game", {{"is_win", 1}});
    ASSERT_EQ(Status(won), 1) << won.dump();
    EXPECT_EQ(won["knockoutstageinfo"]["current_stage"], 32);
    EXPECT_EQ(won["knockoutstageinfo"]["current_score"], Points(64));
    EXPECT_EQ(won["knockoutstageinfo"]["total_score"], Points(64));
    // Pins the first round's base points at 100, since Points reads the same table on both sides
    // of the checks above.
    EXPECT_EQ(Points(64), 100 + G(1011107));
    EXPECT_EQ(won["knockoutstageinfo"]["play_count"], 1);
    EXPECT_EQ(won["knockoutstageinfo"]["win_count"], 1);
    ASSERT_NO_FATAL_FAILURE(ExpectWholeRounds(won, 32));
    for (const auto& e : won["knockoutstages"]) EXPECT_EQ(e["entry_no"], e["entry_history32"]);

    const Json after = Everything();
    // ordered_json compares objects with their key order. Parsing the text into the plain json
    // type sorts the keys, so two replies with the same content are equal however their fields are
    // arranged.
    const auto unordered = [](const Json& j) { return nlohmann::json::parse(j.dump()); };
    // The same report sent again gets the first answer back, as after a lost reply. The snapshot
    // below shows that it pays no second time and moves no further round, while a loss reported
    // for the won game is refused.
    EXPECT_EQ(unordered(Cmd("/pvp_knockout_stage_process_game", {{"is_win", 1}})), unordered(won));
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_process_game", {{"is_win", 0}})), 1);
    EXPECT_EQ(Everything(), after);
}

// Plays all six rounds, 64, 32, 16, 8, 4 and 2, and adds up the points beside the server's total.
TEST_F(KnockoutServer, EveryRoundKeepsItsSlotsAndWinningTheFinalEndsTheRun) {
    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_make_game")), 1);
    int64_t points = 0;
    Json last;
    for (int32_t stage = 64; stage >= 2; stage /= 2) {
        SCOPED_TRACE(stage);
        last = WinRound();
        ASSERT_EQ(Status(last), 1) << last.dump();
        points += Points(stage);
        // Each win halves the stage, 64 to 32 and so on; the final does not go to 1 but to 0,
        // which stands for a finished run.
        EXPECT_EQ(last["knockoutstageinfo"]["current_stage"], stage == 2 ? 0 : stage / 2);
        EXPECT_EQ(last["knockoutstageinfo"]["total_score"], points);
        if (stage > 2) {
            // Left out after the final, because the smallest round with recorded slots checked
            // here is that of 2. The check below the loop covers it.
            ASSERT_NO_FATAL_FAILURE(ExpectWholeRounds(last, stage / 2));
        }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectWholeRounds(last, 2));
    EXPECT_EQ(last["knockoutstageinfo"]["game_state"], 0);
    EXPECT_EQ(last["knockoutstageinfo"]["win_count"], 6);
    // Exactly one entry is still in, the champion, with entry_no 1.
    const int64_t me = last["knockoutstageinfo"]["id"].get<int64_t>();
    int in = 0;
    for (const auto& e : last["knockoutstages"]) {
        // A beaten entry has an entry_no of zero or less.
        if (e["entry_no"].get<int32_t>() <= 0) continue;
        ++in;
        EXPECT_EQ(e["entry_no"], 1);
        EXPECT_EQ(e["entry_id"], me);
    }
    EXPECT_EQ(in, 1);
    EXPECT_TRUE(last["competitor_info"].is_null());
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_begin_game")), 1) << "nothing left to play";
    EXPECT_EQ(Status(Cmd("/pvp_knockout_stage_finish")), 1) << "a finish after the victory is harmless";
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_finish")), 1);
}

// Follows one run through a loss, the paid retry and a second loss, which ends it, and then
// through the finish that must come back only once.
TEST_F(KnockoutServer, OneLossMayBeRetriedOnceForGemsAndFinishEndsTheRun) {
    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_make_game")), 1);
    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_begin_game")), 1);
    // Sent straight after the begin: the shortest time binds wins and not losses.
    const Json lost = Cmd("/pvp_knockout_stage_process_game", {{"is_win", 0}});
    ASSERT_EQ(Status(lost), 1) << lost.dump();
    EXPECT_EQ(lost["knockoutstageinfo"]["lose_count"], 1);
    EXPECT_EQ(lost["knockoutstageinfo"]["current_stage"], 64);
    EXPECT_EQ(lost["knockoutstageinfo"]["current_score"], 0);
    Json before = Everything();
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_begin_game")), 1) << "a loss needs the retry first";
    // One gem short of the retry's price, the nearest balance that must be refused.
    MustControl("set_currency", {{"currency", "gem"}, {"value", std::to_string(G(1011083) - 1)}});
    before = Everything();
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_retry")), 1) << "too few gems";
    EXPECT_EQ(Everything(), before);

    MustControl("set_currency", {{"currency", "gem"}, {"value", "1000"}});
    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_retry")), 1);
    EXPECT_EQ(Gems(), 1000 - G(1011083));
    EXPECT_EQ(G(1011083), 100);
    EXPECT_EQ(Tournament()["record"]["use_retry_gem"], 1);
    before = Everything();
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_retry")), 1) << "once per run";
    EXPECT_EQ(Everything(), before);

    // The retry replays the same pairing, so the opponent in the info must match the one sent with
    // the loss.
    EXPECT_EQ(Cmd("/pvp_knockout_stage_get_info")["competitor_info"], lost["competitor_info"])
        << "the same opponent";
    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_begin_game")), 1);
    // The retry is spent, so this loss closes the run at once. Both fights count as played, 2, and
    // none as won.
    const Json second = Cmd("/pvp_knockout_stage_process_game", {{"is_win", 0}});
    ASSERT_EQ(Status(second), 1);
    EXPECT_EQ(second["knockoutstageinfo"]["lose_count"], 2);
    EXPECT_EQ(second["knockoutstageinfo"]["play_count"], 2);
    EXPECT_EQ(second["knockoutstageinfo"]["win_count"], 0);
    EXPECT_EQ(second["knockoutstageinfo"]["game_state"], 0) << "no match left: the run is over";
    before = Everything();
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_begin_game")), 1);
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_retry")), 1);
    EXPECT_EQ(Everything(), before);

    // The run is already over by the second loss, yet one finish is still accepted. The next one
    // is refused and leaves the account as it is.
    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_finish")), 1);
    EXPECT_EQ(Cmd("/pvp_knockout_stage_get_info")["knockoutstageinfo"]["game_state"], 0);
    before = Everything();
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_finish")), 1) << "finished once";
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(Status(Cmd("/pvp_knockout_stage_make_game")), 1) << "a new run with the next ticket";
}

// A buy is valid only against the list the account fetched for the current day. -112012001 is
// compared exactly where that list is absent or out of date; other refusals need only differ from
// 1.
TEST_F(KnockoutServer, TheShopSellsOnlyItsOwnUnsoldOffersForPointsAndForgetsThemAtTheDayTurn) {
    const Json fresh = Everything();
    EXPECT_EQ(Status(Cmd("/pvp_knockout_stage_shop_buy", {{"item_type", 3}, {"item_count", 1}})), -112012001)
        << "no list shown yet";
    EXPECT_EQ(Everything(), fresh);
    // Any day's roll: offers of the table's rows, each with that row's goods and price.
    const Json rolled = Cmd("/pvp_knockout_stage_shop_get");
    ASSERT_EQ(Status(rolled), 1) << rolled.dump();
    EXPECT_EQ(rolled["shopItems"].size(), 4u);
    // Each row is item_type, item_count and need_score, in the order the lookup below builds them.
    // The whole triple has to match, so goods from one row with the price or count of another
    // would fail.
    const std::set<std::vector<int64_t>> rows = {{3, 1, 100},  {1, 1, 100},  {9, 1, 100}, {10, 1, 100},
                                                 {11, 1, 100}, {25, 1, 100}, {16, 1, 100}};
    for (const auto& o : rolled["shopItems"]) {
        EXPECT_TRUE(rows.count(
            {o["item_type"].get<int64_t>(), o["item_count"].get<int64_t>(), o["need_score"].get<int64_t>()}))
            << o.dump();
        EXPECT_EQ(o["is_sold_out"], 0);
    }

    MustControl("knockout_shop", {{"rows", "142001,142002"}});  // gems x1 and obsidian x1, 100 points each
    // Enough for one offer at 100 and not for both: the purchase leaves 50, which the later buy of
    // the second offer runs into.
    MustControl("knockout_state", {{"current_score", "150"}});
    Json before = Everything();
    EXPECT_EQ(Status(Cmd("/pvp_knockout_stage_shop_buy", {{"item_type", 3}, {"item_count", 1}})), -112012001)
        << "today's list was not fetched yet";
    EXPECT_EQ(Everything(), before);
    // Fetching the list is what opens it for buying; the same request was refused just before.
    const Json list = Cmd("/pvp_knockout_stage_shop_get");
    ASSERT_EQ(list["shopItems"].size(), 2u);
    before = Everything();
    struct Refused {
        const char* name;
        Json fields;
    };
    // The request names goods, not a row, so type and count must both equal an offer's. A text "1"
    // does not pass for the number 1.
    for (const Refused& r : {Refused{"a forged count", {{"item_type", 3}, {"item_count", 1000}}},
                             Refused{"a type not offered", {{"item_type", 25}, {"item_count", 1}}},
                             Refused{"no count", {{"item_type", 3}}},
                             Refused{"a text count", {{"item_type", 3}, {"item_count", "1"}}}}) {
        EXPECT_NE(Status(Cmd("/pvp_knockout_stage_shop_buy", r.fields)), 1) << r.name;
        EXPECT_EQ(Everything(), before) << r.name;
    }
    const int64_t gems = Gems();
    const Json bought = Cmd("/pvp_knockout_stage_shop_buy", {{"item_type", 3}, {"item_count", 1}});
    ASSERT_EQ(Status(bought), 1) << bought.dump();
    EXPECT_EQ(Gems(), gems + 1);
    EXPECT_EQ(bought["knockoutstageinfo"]["current_score"], 50);
    // The offers keep the order of the rows set above, so index 0 is the one just bought. A sold
    // offer stays on the list with its flag set.
    const Json after = Cmd("/pvp_knockout_stage_shop_get")["shopItems"];
    EXPECT_EQ(after[0]["is_sold_out"], 1);
    EXPECT_EQ(after[1]["is_sold_out"], 0);
    before = Everything();
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_shop_buy", {{"item_type", 3}, {"item_count", 1}})), 1)
        << "sold";
    EXPECT_NE(Status(Cmd("/pvp_knockout_stage_shop_buy", {{"item_type", 1}, {"item_count", 1}})), 1)
        << "50 points for a price of 100";
    EXPECT_EQ(Everything(), before);

    // The day turns: a buy of the old list is answered -112012001 and changes nothing.
    MustControl("knockout_state", {{"current_score", "1000"}});
    MustControl("server_day", {{"remain", "1"}});
    // Past the turn, with 1000 points in hand, so the price of 100 cannot be the cause of the
    // refusal.
    Advance(2);
    before = Everything();
    EXPECT_EQ(Status(Cmd("/pvp_knockout_stage_shop_buy", {{"item_type", 1}, {"item_count", 1}})), -112012001);
    Json now = Everything();
    EXPECT_EQ(now["asset"], before["asset"]);
    EXPECT_EQ(now["knockout"]["current_score"], 1000);
}

// Covers the limits of a ranking request, the player's place in it, and the week's turn, which
// moves the score into a claimable result.
TEST_F(KnockoutServer, TheRankingIsBoundedAndTheWeeksResultIsMailedOnce) {
    struct Range {
        // Kept as JSON so that a limit can also be sent as text.
        Json offset, limit;
    };
    const Json before = Everything();
    for (const Range& r : {Range{0, 5000}, Range{0, 0}, Range{-1, 20}, Range{0, "20"}}) {
        EXPECT_NE(Status(Cmd("/pvp_knockout_stage_get_rank", {{"offset", r.offset}, {"limit", r.limit}})), 1)
            << r.offset.dump() << " " << r.limit.dump();
        EXPECT_EQ(Everything(), before);
    }
    const Json unranked = Cmd("/pvp_knockout_stage_get_rank", {{"offset", 0}, {"limit", 20}});
    ASSERT_EQ(Status(unranked), 1);
    // Rank 0 stands for unranked; the first place is 1.
    EXPECT_EQ(unranked["my_rank"]["rank"], 0) << "no run made this week";

    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_make_game")), 1);
    // Set after the make, as the account had no place in the ranking until it made a run.
    MustControl("knockout_state", {{"total_score", "1000000"}});  // above every other account of the suite
    const Json ranked = Cmd("/pvp_knockout_stage_get_rank", {{"offset", 0}, {"limit", 100}});
    ASSERT_EQ(Status(ranked), 1);
    EXPECT_EQ(ranked["my_rank"]["rank"], 1);
    EXPECT_EQ(ranked["my_rank"]["score"], 1000000);
    ASSERT_FALSE(ranked["ranker"].empty());
    EXPECT_EQ(ranked["ranker"][0]["player_id"], ranked["my_rank"]["player_id"]);
    for (size_t i = 1; i < ranked["ranker"].size(); ++i)
        EXPECT_GE(ranked["ranker"][i - 1]["score"], ranked["ranker"][i]["score"]);
    const int64_t count = ranked["my_rank"]["rank_max"].get<int64_t>();
    // Offsets count from 0, so an offset equal to the number ranked is just past the end: with 5
    // accounts the last is at 4. Such a request succeeds with an empty list.
    EXPECT_EQ(Cmd("/pvp_knockout_stage_get_rank", {{"offset", count}, {"limit", 1}})["ranker"].size(), 0u);

    const Json nothing = Cmd("/pvp_knockout_stage_claim_reward");
    ASSERT_EQ(Status(nothing), 1);
    // Nothing to claim is a success with null, not a refusal and not an empty list.
    EXPECT_TRUE(nothing["last_ranks"].is_null());
    // Rolling the week closes the ranking; the day is then set back to where SetUp had it, away
    // from a day turn.
    MustControl("server_week", {{"roll", "1"}});
    MustControl("server_day", {{"remain", "50000"}});
    const Json claimed = Cmd("/pvp_knockout_stage_claim_reward");
    ASSERT_EQ(Status(claimed), 1);
    ASSERT_EQ(claimed["last_ranks"].size(), 1u) << claimed.dump();
    const Json& result = claimed["last_ranks"][0];
    EXPECT_EQ(result["rank"], 1);
    EXPECT_EQ(result["score"], 1000000);
    // The result keeps the number of ranked accounts counted before the roll.
    EXPECT_EQ(result["player_count"], count);
    EXPECT_EQ(result["player_id"], ranked["my_rank"]["player_id"]);
    const Json mails = Cmd("/get_mail")["mails"];
    // Both rewards for rank 1 travel in a single mail, as its first and second item.
    ASSERT_EQ(mails.size(), 1u) << mails.dump();
    EXPECT_EQ(mails[0]["item_id"], 3);
    EXPECT_EQ(mails[0]["item_count"], G(1011084));
    EXPECT_EQ(mails[0]["item_id_2"], 25);
    EXPECT_EQ(mails[0]["item_count_2"], G(1011095));
    // The second claim finds nothing and sends no second mail. The new week also starts from a
    // total of 0.
    EXPECT_TRUE(Cmd("/pvp_knockout_stage_claim_reward")["last_ranks"].is_null());
    EXPECT_EQ(Cmd("/get_mail")["mails"].size(), 1u);
    EXPECT_EQ(Cmd("/pvp_knockout_stage_get_info")["knockoutstageinfo"]["total_score"], 0);
}

// Server value 11 switches the whole feature, so it is turned off for one pass over the commands
// and the account compared once at the end.
TEST_F(KnockoutServer, WithServerValue11AtZeroEveryRequestIsRefused) {
    MustControl("server_value", {{"id", "11"}, {"value", "0"}});
    const Json before = Everything();
    for (const char* cmd :
         {"/pvp_knockout_stage_make_game", "/pvp_knockout_stage_get_info", "/pvp_knockout_stage_begin_game",
          "/pvp_knockout_stage_process_game", "/pvp_knockout_stage_retry", "/pvp_knockout_stage_finish",
          "/pvp_knockout_stage_claim_reward", "/pvp_knockout_stage_buy_ticket",
          "/pvp_knockout_stage_get_rank", "/pvp_knockout_stage_shop_get", "/pvp_knockout_stage_shop_buy",
          "/pvp_knockout_stage_set_deck", "/pvp_knockout_stage_get_deck"}) {
        EXPECT_NE(Status(Cmd(cmd, {{"is_win", 0}, {"offset", 0}, {"limit", 20}})), 1) << cmd;
    }
    EXPECT_EQ(Everything(), before);
    // Turned on again within the test, which shows that the same account can play on. TearDown
    // puts back only the clock.
    MustControl("server_value", {{"id", "11"}, {"value", "1"}});
    EXPECT_EQ(Status(Cmd("/pvp_knockout_stage_get_info")), 1);
}

// Valid slots run from 0 to 5. The refusals try the first number beyond each end, an id the
// account does not hold and a request without an id.
TEST_F(KnockoutServer, TheDeckTakesOnlyOwnedWeaponsIntoSixSlots) {
    // Control rather than MustControl, because the new weapon's id is needed from the reply.
    const auto [status, granted] = Control("grant_ego_weapon", {{"key", "103201"}});
    ASSERT_EQ(status, 200);
    const int64_t id = granted["id"].get<int64_t>();
    const Json before = Everything();
    for (const Json& fields : {Json{{"ego_id", id}, {"slot_no", 6}}, Json{{"ego_id", id}, {"slot_no", -1}},
                               Json{{"ego_id", id + 1000}, {"slot_no", 0}}, Json{{"slot_no", 0}}})
        EXPECT_NE(Status(Cmd("/pvp_knockout_stage_set_deck", fields)), 1) << fields.dump();
    EXPECT_EQ(Everything(), before);
    const Json set = Cmd("/pvp_knockout_stage_set_deck", {{"ego_id", id}, {"slot_no", 5}});
    ASSERT_EQ(Status(set), 1) << set.dump();
    // Uses the last valid slot, and then reads the deck back to show that it was stored and not
    // merely echoed.
    EXPECT_EQ(set["deck"]["equip_5"], id);
    EXPECT_EQ(Cmd("/pvp_knockout_stage_get_deck")["deck"], set["deck"]);
}

}  // namespace

namespace {

// The control that puts a run at a later round: every round on the way won by the
// player and settled for the others, the flags set, and nothing changed by a refusal.
TEST_F(KnockoutServer, TheStateControlPutsARunAtALaterRoundAndRefusesOtherRounds) {
    ASSERT_EQ(Status(Cmd("/pvp_knockout_stage_make_game")), 1);
    const Json before = Tournament()["record"];
    // 5 is no round size, 128 is larger than the bracket, and 64x begins with a valid number, so
    // the whole text has to be read as one. Controls refuse with HTTP 400, unlike the game's
    // commands, which answer with a status.
    for (const char* bad : {"5", "128", "64x"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Control("knockout_state", {{"current_stage", bad}}).first, 400);
    }
    EXPECT_EQ(Control("knockout_state", {{"use_retry_gem", "2"}}).first, 400);
    EXPECT_EQ(Tournament()["record"], before) << "a refusal changes nothing";

    // Goes from 64 to 8 in one step, which settles three rounds. The lost game is set along with
    // it, so that the retry below has something to undo.
    MustControl("knockout_state", {{"current_stage", "8"}, {"lose_count", "1"}});
    const Json info = Cmd("/pvp_knockout_stage_get_info");
    ASSERT_EQ(Status(info), 1);
    EXPECT_EQ(info["knockoutstageinfo"]["current_stage"], 8);
    EXPECT_EQ(info["knockoutstageinfo"]["lose_count"], 1);
    EXPECT_EQ(info["knockoutstageinfo"]["game_state"], 1);
    EXPECT_EQ(info["knockoutstageinfo"]["total_score"], 0) << "no points paid on the way";
    // Only entries still in have a positive entry_no, so the other 56 drop out here.
    std::vector<int64_t> slots;
    for (const auto& e : info["knockoutstages"])
        if (e["entry_no"].get<int64_t>() > 0) slots.push_back(e["entry_no"].get<int64_t>());
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8})) << "eight left, one in each slot";
    EXPECT_FALSE(info["competitor_info"].is_null()) << "the round's opponent";
    // Back to an earlier round is refused; the retry the flags allow is taken.
    EXPECT_EQ(Control("knockout_state", {{"current_stage", "16"}}).first, 400);
    EXPECT_EQ(Status(Cmd("/pvp_knockout_stage_retry")), 1);
    // 0 is the stage a won final leaves behind, so this wins the remaining rounds of 8, 4 and 2
    // and closes the run.
    MustControl("knockout_state", {{"current_stage", "0"}});
    const Json won = Cmd("/pvp_knockout_stage_get_info");
    EXPECT_EQ(won["knockoutstageinfo"]["game_state"], 0) << "the final won ends the run";
    int champions = 0;
    for (const auto& e : won["knockoutstages"]) champions += e["entry_no"].get<int64_t>() > 0 ? 1 : 0;
    EXPECT_EQ(champions, 1);
}

}  // namespace
