// The devserver's co-op mode spoken raw, as a forged client would: rooms pairing two
// accounts with their checks of membership, rate and lifetime, the one report of a run
// bounded by the server's clock and tables and answered once, the day missions in order
// and the boxes' prices. Every refusal leaves the account as it was.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerApi.h"
#include "tables/_101_global_value.h"

namespace {

using Json = nlohmann::ordered_json;

// The tests expect this one status for two shortages: an ordinary join or run without a ticket,
// and a help join when help_remain is 0.
constexpr int64_t kNoTicket = -119006004;
// One answer for every room that cannot be joined: the caller's own, an unknown code, one that
// already has a joiner, and one past its lifetime.
constexpr int64_t kNoPartner = -119006003;
// The owner's poll gets this while the room is still empty. The room stays open and the owner may
// poll again.
constexpr int64_t kNobodyJoined = -119007001;
constexpr int64_t kTooFast = -119007002;
// This refusal also carries a fresh infinity block, so the client can reload the new day from the
// same reply.
constexpr int64_t kDayChanged = -119011001;

// The inherited members device, token and cookie are the session that requests go out under.
// Acting as another account means swapping those three and putting them back, so every helper that
// does it must restore the caller's session before it returns.
class InfinityServer : public testing_support::DevServerApiTest {
protected:
    // Another account's session.
    struct Peer {
        std::string device, token, cookie;
    };
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpDevice("inf-a-"));
        // G() reads this table inside the test process, so it has to be loaded before any
        // expectation looks up a price or a limit.
        testing_support::LoadBuiltTable<_101_global_value_Loader>();
        // Mid-day, the day clock stopped: every wait below is a step of it.
        MustControl("server_day", {{"remain", "50000"}});
        // Taken once the device is set up, so the owner can be named next to the peers, as in the
        // table of refused joins.
        self = {device, token, cookie};
    }
    void TearDown() override {
        // Sets the day clock running again before the base class tears down, so the stop made in
        // SetUp does not outlast the test.
        MustControl("server_day", {{"run", "1"}});
        DevServerApiTest::TearDown();
    }
    // Login() works on the current session members, so the caller's session is saved first and
    // restored after the peer's has been copied out. The device name ends in the test's name,
    // which gives each test peers of its own.
    Peer LogInPeer(const std::string& prefix) {
        const Peer me = Current();
        device = prefix + testing::UnitTest::GetInstance()->current_test_info()->name();
        Login();
        const Peer peer = Current();
        Use(me);
        return peer;
    }
    Peer Current() const { return {device, token, cookie}; }
    void Use(const Peer& p) {
        device = p.device;
        token = p.token;
        cookie = p.cookie;
    }
    // The fields are taken by value, so adding cmd leaves the caller's object untouched and one
    // Json can be sent several times, as the resend of a report does.
    Json Cmd(const char* cmd, Json fields = Json::object()) {
        fields["cmd"] = cmd;
        return Api(fields);
    }
    Json CmdAs(const Peer& p, const char* cmd, Json fields = Json::object()) {
        const Peer me = Current();
        Use(p);
        Json reply = Cmd(cmd, std::move(fields));
        Use(me);
        return reply;
    }
    // Sent without fields, infinity_state is used as a plain read. Taken before and after a
    // refused call, it shows whether the co-op record moved.
    Json StateOf(const Peer& p) {
        const Peer me = Current();
        Use(p);
        Json held = Control("infinity_state").second;
        Use(me);
        return held;
    }
    void ControlAs(const Peer& p, const std::string& action, engine::net::FormFields fields = {}) {
        const Peer me = Current();
        Use(p);
        MustControl(action, std::move(fields));
        Use(me);
    }
    // A reply without a status reads as 0, which is neither success (1) nor one of the refusal
    // codes.
    static int64_t Status(const Json& reply) { return reply.value("status", int64_t{0}); }
    // Moves the server's clock by a relative step, so minutes of play cost no real time. Steps add
    // up within a test: 20 and then 580 make a run 600 s old.
    void Advance(int64_t seconds) { MustControl("server_day", {{"advance", std::to_string(seconds)}}); }
    // The account and its co-op record, for before/after comparisons of a refusal.
    Json Everything() {
        // Joins the account's held state and its infinity record into one value. Comparing the
        // whole of it catches a refusal that changed a field nobody thought to check.
        Json all = HeldState();
        all["infinity"] = Control("infinity_state").second;
        return all;
    }
    // A team that deals damage.
    void Arm() {
        // The run's report is judged by what the account could have done, so this comes before the
        // run starts. Weapons are cleared first, so the granted one in slot 0 is the only one that
        // counts.
        MustControl("set_stage", {{"cur", "30"}, {"best", "30"}});
        MustControl("clear_weapons");
        MustControl("grant_ego_weapon", {{"key", "103101"}, {"soul_level", "20"}, {"slot", "0"}});
    }
    int64_t Asset(const char* name) { return HeldState()["asset"].value(name, int64_t{0}); }
    // Prices and limits are looked up in the built table, so the expectations follow a change of
    // the table without edits here.
    static int64_t G(int32_t key) { return _101_global_value::Value1(key); }

    Peer self;
};

// The joiner pays a ticket at the moment of joining, the owner only when a poll finds the partner.
// Both then hold a play_crypto for the run, while a helper gets none.
TEST_F(InfinityServer, ARoomPairsItsOwnerWithOneJoinerAndTakesTicketsWhenRunsStart) {
    const Peer b = LogInPeer("inf-b-"), c = LogInPeer("inf-c-");
    const int64_t helpC = StateOf(c)["help_remain"].get<int64_t>();

    const Json created = Cmd("/infinity_room_create");
    ASSERT_EQ(Status(created), 1) << created.dump();
    const int64_t code = created["room_code"].get<int64_t>();
    EXPECT_GE(code, 1000);
    // Codes have four to nine digits, so the 12 used further down cannot be the code of a room.
    EXPECT_LE(code, 999999999);
    EXPECT_EQ(StateOf(self)["ticket"], 3) << "creating takes no ticket";
    EXPECT_EQ(Status(Cmd("/infinity_room_enter")), kNobodyJoined);

    const Json joined = CmdAs(b, "/infinity_room_join", {{"room_code", code}, {"is_help", 0}});
    ASSERT_EQ(Status(joined), 1) << joined.dump();
    EXPECT_EQ(StateOf(b)["ticket"], 2);
    EXPECT_NE(joined.value("play_crypto", 0), 0);
    // A new account's best stage is 0. The default of -1 keeps a missing field from passing as
    // that 0.
    EXPECT_EQ(joined["partnerInfo"]["player_info"].value("infinity_stage_best", -1), 0) << "the owner";
    EXPECT_EQ(Status(CmdAs(c, "/infinity_room_join", {{"room_code", code}, {"is_help", 0}})), kNoPartner)
        << "somebody joined already";
    EXPECT_EQ(StateOf(c)["ticket"], 3);

    // The owner polled just before and polls are rate bound, so without this step the next one
    // could be refused as too fast instead of finding the joiner.
    Advance(5);
    const Json entered = Cmd("/infinity_room_enter");
    ASSERT_EQ(Status(entered), 1) << entered.dump();
    EXPECT_EQ(StateOf(self)["ticket"], 2);
    EXPECT_NE(entered.value("play_crypto", 0), 0);
    EXPECT_TRUE(entered["partnerInfo"].contains("weapons")) << "B's snapshot";

    // A help join of a new room: a help join taken, the ticket left, no run.
    const Json second = Cmd("/infinity_room_create");
    ASSERT_EQ(Status(second), 1);
    const Json helped = CmdAs(c, "/infinity_room_join", {{"room_code", second["room_code"]}, {"is_help", 1}});
    ASSERT_EQ(Status(helped), 1) << helped.dump();
    // With no token in the reply there is no run for the helper to report.
    EXPECT_FALSE(helped.contains("play_crypto"));
    EXPECT_EQ(StateOf(c)["help_remain"], helpC - 1);
    EXPECT_EQ(StateOf(c)["ticket"], 3);

    // Refusals: the owner's own room, an unknown code, a help join with none left, no ticket.
    const Json third = Cmd("/infinity_room_create");
    ASSERT_EQ(Status(third), 1);
    // Both counts go to 0, so a help join and an ordinary join each fail for want of their own
    // resource. The state is recorded after this change, not before it.
    ControlAs(c, "infinity_state", {{"help_remain", "0"}, {"ticket", "0"}});
    const Json before = StateOf(c);
    struct Refused {
        const char* name;
        const Peer* who;
        Json fields;
        int64_t status;
    };
    const Json code3 = third["room_code"];
    // Each row breaks one rule. The is_help of 2 comes from an account that has neither help nor
    // tickets left and still gets its own status, so the field's range is judged before the
    // counts.
    for (const Refused& r : {Refused{"own room", &self, {{"room_code", code3}, {"is_help", 0}}, kNoPartner},
                             Refused{"no such room", &b, {{"room_code", 12}, {"is_help", 0}}, kNoPartner},
                             Refused{"help as 2", &c, {{"room_code", code3}, {"is_help", 2}}, -119001001},
                             Refused{"no help left", &c, {{"room_code", code3}, {"is_help", 1}}, kNoTicket},
                             Refused{"no ticket", &c, {{"room_code", code3}, {"is_help", 0}}, kNoTicket}}) {
        EXPECT_EQ(Status(CmdAs(*r.who, "/infinity_room_join", r.fields)), r.status) << r.name;
    }
    EXPECT_EQ(StateOf(c), before);

    // A blocked account neither creates nor joins.
    ControlAs(b, "account_blocked");
    // Only the lack of success is asserted, since the exact status of a blocked account is not
    // what this test pins down.
    EXPECT_NE(Status(CmdAs(b, "/infinity_room_create")), 1);
    EXPECT_NE(Status(CmdAs(b, "/infinity_room_join", {{"room_code", code3}, {"is_help", 0}})), 1);
    ControlAs(b, "account_blocked", {{"value", "0"}});
}

TEST_F(InfinityServer, OfTwoJoinsAtOnceOneWinsPollsAreRateBoundAndARoomClosesItself) {
    const Peer b = LogInPeer("inf-b-"), c = LogInPeer("inf-c-");
    const Json created = Cmd("/infinity_room_create");
    ASSERT_EQ(Status(created), 1);
    const Json code = created["room_code"];

    // Both joins are on the wire before either answer is read.
    engine::net::HttpClient other;
    // An empty entry means not answered yet. The callback captures the index by value, so each
    // answer lands in its own slot whichever comes first.
    std::vector<std::optional<engine::net::HttpResponse>> answers(2);
    const Peer* joiners[2] = {&b, &c};
    engine::net::HttpClient* clients[2] = {&client, &other};
    for (int i = 0; i < 2; ++i) {
        engine::net::HttpRequest r;
        r.method = engine::net::HttpMethod::Post;
        r.url = server->BaseUrl() + "/api";
        r.form = {{"request",
                   testing_support::SealForDevServer(
                       Json{{"room_code", code}, {"is_help", 0}, {"cmd", "/infinity_room_join"}}.dump())}};
        r.headers = {{"Authorization", joiners[i]->token}, {"Cookie", joiners[i]->cookie}};
        r.useCache = false;
        clients[i]->Send(std::move(r), [&answers, i](const auto&, const engine::net::HttpResponse& res) {
            answers[i] = res;
        });
    }
    // This limit runs on real time, because the replies come over real HTTP while the server's day
    // clock stands still. Both clients must be polled in the loop for both answers to arrive.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!answers[0] || !answers[1]) && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        other.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(answers[0] && answers[1]);
    int wins = 0;
    // The comparison binds tighter than +=, so each accepted join adds 1.
    for (int i = 0; i < 2; ++i) wins += Status(Json::parse(answers[i]->body, nullptr, false)) == 1;
    EXPECT_EQ(wins, 1);
    // Either peer may win, so the sum is checked: 3 + 3 tickets less the winner's one is 5.
    EXPECT_EQ(StateOf(b)["ticket"].get<int64_t>() + StateOf(c)["ticket"].get<int64_t>(), 5)
        << "one ticket taken";

    // A poll a second after the last is refused; four seconds later it is answered.
    const Json fresh = Cmd("/infinity_room_create");
    ASSERT_EQ(Status(fresh), 1);
    // Starts the count of polls: this one at 0 s, the next at 1 s is too soon, and the one at 4 s
    // is answered again.
    EXPECT_EQ(Status(Cmd("/infinity_room_enter")), kNobodyJoined);
    Advance(1);
    EXPECT_EQ(Status(Cmd("/infinity_room_enter")), kTooFast);
    Advance(3);
    EXPECT_EQ(Status(Cmd("/infinity_room_enter")), kNobodyJoined);

    // The room outlives 300 s by no second.
    Advance(296);
    EXPECT_EQ(Status(CmdAs(b, "/infinity_room_join", {{"room_code", fresh["room_code"]}, {"is_help", 0}})),
              kNoPartner);
    EXPECT_NE(Status(Cmd("/infinity_room_enter")), 1);
    // The lobby closes its room on every first refresh whether one is open or not.
    EXPECT_EQ(Status(Cmd("/infinity_room_close")), 1) << "nothing left to close is closed";
}

// The report must fit the time elapsed since matching, the stones and marbles the cleared stages
// can give, and the token of its own run. A refused report leaves the run open, so a correct one
// still counts afterwards.
TEST_F(InfinityServer, ARunsReportIsBoundByTheServersClockAndTablesAndAnsweredOnce) {
    ASSERT_NO_FATAL_FAILURE(Arm());
    // Random matching needs no room: the ticket is taken and the token given in the same reply.
    const Json matched = Cmd("/infinity_random_matching");
    ASSERT_EQ(Status(matched), 1) << matched.dump();
    EXPECT_EQ(StateOf(self)["ticket"], 2);
    const int64_t crypto = matched["play_crypto"].get<int64_t>();
    EXPECT_TRUE(matched["partnerInfo"]["player_info"].contains("infinity_stage_best"));

    // Stage 50 after 20 s: 49 stages cannot be walked in that time.
    Advance(20);
    const Json before = Everything();
    // The play_time agrees with the clock, so the stage is what makes this report impossible.
    const Json fast = {{"play_crypto", crypto},
                       {"stage", 50},
                       {"infinityStones", {1}},
                       {"infinityMarble", 0},
                       {"play_time", 20}};
    EXPECT_EQ(Status(Cmd("/infinity_room_clear", fast)), -119008001);
    EXPECT_EQ(Everything(), before);

    // Two stages cleared in 600 s: their stones (1 each) and marbles (1 each) and no more.
    Advance(580);
    // Stage 3 is the stage reached, so stages 1 and 2 are cleared. The stones have one entry per
    // stage, with 0 for the uncleared third, and the 600 s are the 20 and 580 stepped above.
    const Json honest = {{"play_crypto", crypto},
                         {"stage", 3},
                         {"infinityStones", {1, 1, 0}},
                         {"infinityMarble", 2},
                         {"play_time", 600}};
    // Each variant changes a single field of the honest report: 20 marbles where 2 were earned, 5
    // stones for the uncleared stage, 700 s where 600 have passed, and a token that is not this
    // run's.
    Json greedy = honest;
    greedy["infinityMarble"] = 20;
    Json stones = honest;
    stones["infinityStones"] = Json::array({1, 1, 5});
    Json late = honest;
    late["play_time"] = 700;
    Json other = honest;
    other["play_crypto"] = crypto + 1;
    for (const Json& bad : {greedy, stones, late, other}) {
        EXPECT_EQ(Status(Cmd("/infinity_room_clear", bad)), -119008001) << bad.dump();
        // The snapshot was taken at 20 s and still has to match at 600 s, so the held state must
        // not contain anything that moves with the clock.
        EXPECT_EQ(Everything(), before) << bad.dump();
    }
    const int64_t stonesBefore = Asset("infinity_stone"), marblesBefore = Asset("infinity_marble");
    const Json cleared = Cmd("/infinity_room_clear", honest);
    ASSERT_EQ(Status(cleared), 1) << cleared.dump();
    EXPECT_EQ(cleared["infinity_stone"], 2);
    EXPECT_EQ(Asset("infinity_stone"), stonesBefore + 2);
    EXPECT_EQ(Asset("infinity_marble"), marblesBefore + 2);
    // The records take the stage reached, 3, not the number of stages cleared, 2.
    EXPECT_EQ(StateOf(self)["stage_best"], 3);
    EXPECT_EQ(StateOf(self)["stage_day"], 3);

    // The identical resend answers the first reply and credits nothing again.
    const Json resent = Cmd("/infinity_room_clear", honest);
    EXPECT_EQ(Status(resent), 1);
    EXPECT_EQ(resent["infinity_stone"], 2);
    EXPECT_EQ(Asset("infinity_stone"), stonesBefore + 2);

    // A second run's values sent on the first token are refused.
    const Json again = Cmd("/infinity_random_matching");
    ASSERT_EQ(Status(again), 1);
    Advance(600);
    // These values fit the second run: one stage cleared, one stone, one marble. Under the first
    // run's token they fail, because that token answers only an identical resend. With the right
    // token the same values pass, which shows the token was the reason.
    Json secondValues = honest;
    secondValues["stage"] = 2;
    secondValues["infinityStones"] = Json::array({1, 0});
    secondValues["infinityMarble"] = 1;
    const Json held = Everything();
    EXPECT_EQ(Status(Cmd("/infinity_room_clear", secondValues)), -119008001);
    EXPECT_EQ(Everything(), held);
    secondValues["play_crypto"] = again["play_crypto"];
    EXPECT_EQ(Status(Cmd("/infinity_room_clear", secondValues)), 1);
}

TEST_F(InfinityServer, DayMissionsAreTakenInOrderFromTheDaysStageAndADayChangeReloads) {
    const Json player = Player();
    // The field holds the number of the last mission taken, and -1 stands for none, so mission 0
    // is the next one due.
    EXPECT_EQ(player["infinity"]["take_day_mission"], -1);
    EXPECT_EQ(player["infinity"]["ticket"], 3);
    EXPECT_EQ(player["infinity"]["help_remain"], G(1010954));

    // This stage of the day is enough for missions 0 and 1 below, but not for mission 2.
    MustControl("infinity_state", {{"stage_day", std::to_string(G(1010964))}});
    const int64_t stones = Asset("infinity_stone");
    const Json first = Cmd("/take_infinity_day_mission", {{"mission_num", 0}});
    ASSERT_EQ(Status(first), 1) << first.dump();
    EXPECT_EQ(first["addInfinityStone"], G(1010974));
    const Json before = Everything();
    // After mission 0 only 1 is next, so a repeat and both skips are refused.
    for (int n : {0, 3, 2})
        EXPECT_NE(Status(Cmd("/take_infinity_day_mission", {{"mission_num", n}})), 1) << n;
    EXPECT_EQ(Everything(), before) << "mission 2 needs a higher stage of the day, 0 and 3 are out of order";
    EXPECT_EQ(Status(Cmd("/take_infinity_day_mission", {{"mission_num", 1}})), 1);
    EXPECT_EQ(Asset("infinity_stone"), stones + G(1010974) + G(1010975));
    EXPECT_EQ(Control("infinity_state").second["take_day_mission"], 1);

    // SetUp left 50000 s in the day, so this step lands one second into the next one.
    MustControl("server_day", {{"advance", "50001"}});
    const Json renewed = Cmd("/take_infinity_day_mission", {{"mission_num", 2}});
    EXPECT_EQ(Status(renewed), kDayChanged);
    EXPECT_EQ(renewed["infinity"]["take_day_mission"], -1);
    EXPECT_EQ(renewed["infinity"]["ticket"], 3);
    const Json matched = Cmd("/infinity_random_matching");
    // The default is true, so a reply that lacks the field fails the check too.
    EXPECT_FALSE(matched.value("is_refreshed", true)) << "the day was sent already";
}

TEST_F(InfinityServer, BoxesCostTheServersPriceAndTheSecondOpensAtItsStage) {
    MustControl("set_currency", {{"currency", "infinity_stone"}, {"value", "1000"}});
    const int64_t price1 = G(1011015), price2 = G(1011016);
    const Json box = Cmd("/take_infinity_box_1", {{"try_count", 2}});
    ASSERT_EQ(Status(box), 1) << box.dump();
    EXPECT_EQ(box["addWeaponNor_4"], 2);
    EXPECT_EQ(Asset("infinity_stone"), 1000 - 2 * price1);

    // One stage below the limit is refused and the limit itself is accepted further down, which
    // pins the comparison as inclusive.
    MustControl("infinity_state", {{"stage_best", std::to_string(G(1011012) - 1)}});
    const Json before = Everything();
    EXPECT_NE(Status(Cmd("/take_infinity_box_2", {{"try_count", 1}})), 1) << "below its stage";
    // Less than 1000 stones are left after the first purchase, so 1000 boxes cannot be paid at a
    // price of even one stone each.
    EXPECT_NE(Status(Cmd("/take_infinity_box_1", {{"try_count", 1000}})), 1) << "more than the stones pay";
    EXPECT_NE(Status(Cmd("/take_infinity_box_1", {{"try_count", 0}})), 1);
    EXPECT_EQ(Everything(), before);
    MustControl("infinity_state", {{"stage_best", std::to_string(G(1011012))}});
    EXPECT_EQ(Status(Cmd("/take_infinity_box_2", {{"try_count", 1}})), 1);
    EXPECT_EQ(Asset("infinity_stone"), 1000 - 2 * price1 - price2);
}

TEST_F(InfinityServer, TheRankingListsAccountsAndBotsByBestStage) {
    // A best stage high enough to put this account first, so its rank and its row are known in
    // advance.
    MustControl("infinity_state", {{"stage_best", "1000"}});
    const Json ranking = Cmd("/get_infinity_ranking");
    ASSERT_EQ(Status(ranking), 1);
    ASSERT_GE(ranking["rankInfos"].size(), 2u);
    // Ranks count from 1 while the list counts from 0, so rank 1 is entry 0.
    EXPECT_EQ(ranking["myRanking"], 1);
    EXPECT_EQ(ranking["rankInfos"][0]["stage_best"], 1000);
    EXPECT_GT(ranking["lastRanking"].get<int64_t>(), 1);
    // Compares neighbours only, which is enough to prove the whole order. Equal stages may stand
    // side by side.
    for (size_t i = 1; i < ranking["rankInfos"].size(); ++i)
        EXPECT_GE(ranking["rankInfos"][i - 1]["stage_best"], ranking["rankInfos"][i]["stage_best"]);
}

}  // namespace
