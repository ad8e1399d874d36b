// The co-op mode's state and requests against scripted replies: the daily info and its
// refresh timer, the ranking timer, the run's counters and damage per side, and what each
// reply applies, shows and calls back, with the fields each request sends.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame/Time.h"
#include "fixtures/BuiltTableFiles.h"
#include "modes/infinity/InfinityData.h"
#include "net/ReplyReader.h"
#include "net/WebClientTestFixture.h"
#include "pvp/OtherPlayerInfo.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "tables/_134_guide_mission.h"
#include "tables/_140_hard_mission.h"

namespace {

using engine::net::ScriptedReply;
using Json = nlohmann::json;

// The partner block that room replies carry. Its best stage of 33 is the value the run-start test
// reads back; the collections are empty, so no table rows are needed to build the partner from
// them.
constexpr const char* kPartner =
    R"({"player_info":{"player_name":"Mate","player_level":4,"infinity_stage_best":33},
        "collection_reward":{"level_knight":0,"level_wizard":0,"level_cleric":0,"level_tank":0},
        "weapons":[],"abilities":[],"relics":[],"skins":[]})";

// A new day's info: 5 + 2 tickets.
std::string Day(int takeDayMission = 1) {
    // The date is a day later than the one SetUp loads. The ticket count read back is ticket plus
    // ticket_extra, so 7 in later checks means this block was applied and no ticket was taken from
    // it.
    return R"({"ticket":5,"ticket_extra":2,"ticket_max":3,"help_remain":6,"stage_day":4,"stage_best":9,)"
           R"("take_day_mission":)" +
           std::to_string(takeDayMission) + R"(,"cur_day":"2026-12-29"})";
}

ReplyReader Reader(const std::string& text) {
    return ReplyReader::Of(Json::parse(text), "test");
}

}  // namespace

// Runs requests through the scripted web client against the shared GameData. A test here starts
// from 2 tickets, 3 help joins and the day 2026-12-28; keys missing from that reply read as 0.
class InfinityRequests : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        testing_support::LoadBuiltTable<_101_global_value_Loader>();
        testing_support::LoadBuiltTable<_134_guide_mission_Loader>();
        testing_support::LoadBuiltTable<_140_hard_mission_Loader>();
        GameData::Instance().Init(true);
        GameData::Instance().pRemainTimeOfToday(1000);
        Data().Init(InfinityData::Read(Reader(R"({"ticket":2,"help_remain":3,"cur_day":"2026-12-28"})")),
                    1000);
    }
    // Returns the instance held by the GameData singleton, not a copy, so what a test sets here is
    // what the client's reply handlers change.
    static InfinityData& Data() { return GameData::Instance().pInfinityData(); }
    // The reply is queued before the request goes out, then four frames let it arrive. Callbacks
    // run inside this call, so lambdas may capture the test's locals by reference.
    void Answer(const std::function<void()>& send, const std::string& reply) {
        http->Script(ScriptedReply::Ok(reply));
        send();
        Frames(4);
    }
    // Needs at least one sent request, because it indexes SentCount() - 1. The ordered JSON type
    // keeps the keys as they were sent, which the clear test relies on.
    engine::json::OrderedJson LastBody() { return Opened(Sent(SentCount() - 1)); }
};

TEST(InfinityDataRules, DailyInfoRankingAndDamageFollowTheirRules) {
    InfinityData d;
    d.Init();
    // 2 tickets plus 1 extra read back as 3. The second argument is the time left in the day: 5000
    // + 60 gives the 5060 expected for the refresh timer.
    d.Init(InfinityData::Read(Reader(R"({"ticket":2,"ticket_extra":1,"ticket_max":4,"cur_day":"d1"})")),
           5000);
    EXPECT_EQ(d.GetTicket(), 3);
    EXPECT_EQ(d.GetTicketMax(), 4);
    EXPECT_DOUBLE_EQ(d._syncInfoTime, 5060) << "a new server day: one minute after it ends";
    d.Init(InfinityData::Read(Reader(R"({"ticket":1,"cur_day":"d1"})")), 5000);
    EXPECT_DOUBLE_EQ(d._syncInfoTime, 300) << "the same day again";
    EXPECT_EQ(d.GetTakeDayMission(), 0) << "an absent key reads as 0";

    struct RankingCase {
        double remain, timer;
    };
    // The time left in the day shifts the ranking timer: 36000 gives 610, while 0 gives the plain
    // 600.
    for (const RankingCase c : {RankingCase{36000, 610}, RankingCase{0, 600}}) {
        d.Init_Ranking({}, 0, 0, c.remain);
        EXPECT_DOUBLE_EQ(d.GetSyncRankingTime(), c.timer) << c.remain;
    }

    struct Hit {
        bool partner;
        int32_t index;
        int64_t total, mySlot2, partnerSlot2;
    };
    d.OnGameStart();
    // The rows share one run, so the expected numbers are running totals. The partner's 40 at
    // index 8 counts; own index 7 and partner index 3 are dropped from the total as well as from
    // the slots; own index 2 then adds 5, making 45. The two sides therefore accept different
    // index ranges.
    for (const Hit h : {Hit{true, 8, 40, 0, 40}, Hit{false, 7, 40, 0, 40}, Hit{true, 3, 40, 0, 40},
                        Hit{false, 2, 45, 5, 40}}) {
        d.AddPlayDamage(h.partner, h.index, h.partner ? 40 : 5);
        EXPECT_EQ(d.GetPlayDamage(), h.total) << h.partner << " " << h.index;
        EXPECT_EQ(d.GetWeaponDamage(false, 2), h.mySlot2);
        EXPECT_EQ(d.GetWeaponDamage(true, 8), h.partnerSlot2);
    }
    // Reading an index that holds no damage for that side gives 0 instead of failing.
    EXPECT_EQ(d.GetWeaponDamage(true, 5), 0);
    EXPECT_EQ(d.GetWeaponDamage(false, 6), 0);
}

TEST(InfinityDataRules, ARunStartsCleanAndItsClocksFollowRealAndGameTime) {
    InfinityData d;
    d.Init();
    d.Tick_Slow(1, 2);
    EXPECT_DOUBLE_EQ(d.GetPlayTime(), 0) << "outside a run neither clock moves";
    // Marble and damage are set before the run so that the zero checks after OnGameStart prove a
    // reset and not just untouched defaults.
    d.SetPlayInfinityMarble(4);
    d.AddPlayDamage(false, 1, 9);
    d.OnGameStart();
    EXPECT_EQ(d.GetInfinityStone_Stage(), std::vector<int32_t>{0});
    EXPECT_EQ(d.GetPlayStage(), 1);
    EXPECT_EQ(d.GetPlayInfinityMarble(), 0);
    EXPECT_EQ(d.GetPlayDamage(), 0);
    EXPECT_EQ(d.GetWeaponDamage(false, 1), 0);
    // The first argument feeds the play time and the second the stage time; unequal values show
    // that the two are not swapped.
    d.Tick_Slow(1, 2);
    EXPECT_DOUBLE_EQ(d.GetPlayTime(), 1);
    EXPECT_DOUBLE_EQ(d.GetPlayStageTime(), 2);
    // The order matters: the 3 goes into the last entry, turning {0} into {3}, and only then is a
    // new zero entry appended, giving {3, 0}.
    d.SetInfinityStone_LastStage(3);
    d.AddInfinityStone_Stage();
    d.SetPlayStage(2);
    // Ending a run stops the clocks but keeps the stones and the stage, which are still read
    // afterwards. The next OnGameStart is what clears them.
    d.OnGameEnd();
    d.Tick_Slow(1, 1);
    EXPECT_FALSE(d.pIsPlay());
    EXPECT_DOUBLE_EQ(d.GetPlayTime(), 1) << "frozen for the result";
    EXPECT_EQ(d.GetInfinityStone_Stage(), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(d.GetPlayStage(), 2);
}

TEST_F(InfinityRequests, TheSlowTickAsksForTheDayAndOnceHeldTheRanking) {
    // The tick of 0.25 takes the timer from 0.1 to -0.15. The hour is added to that remainder, not
    // assigned over it, hence 3600 - 0.15 below.
    Data()._syncInfoTime = 0.1;
    http->Script(ScriptedReply::Ok(R"({"status":-7})"));
    Data().Tick_Slow(0.25, 1);
    Frames(4);
    EXPECT_EQ(Cmds(), std::vector<std::string>{"/get_infinity"});
    EXPECT_DOUBLE_EQ(Data()._syncInfoTime, 3600 - 0.15) << "a failed refresh waits an hour";
    boxes.clear();

    // Puts the info refresh far out of reach: ten ticks of 1000 use up only 10000. A second
    // request could then only come from the ranking timer.
    Data()._syncInfoTime = 1e9;
    for (int i = 0; i < 10; ++i) Data().Tick_Slow(1000, 1);
    EXPECT_EQ(SentCount(), 1u) << "no ranking held: its timer does not run";

    // The second row leaves out the level and the guild, which must read as 0 and an empty string.
    // Holding a ranking is also what lets its timer run from here on.
    Answer([&] { client->GetInfinityRanking(nullptr); },
           R"({"status":1,"rankInfos":[{"ranking":1,"player_name":"A","player_level":7,"stage_best":40,
               "guild_name":"G"},{"ranking":2,"player_name":"B","stage_best":30}],"lastRanking":9,"myRanking":2})");
    ASSERT_TRUE(Data().pRankingInfos());
    ASSERT_EQ(Data().pRankingInfos()->size(), 2u);
    EXPECT_EQ((*Data().pRankingInfos())[0]._guildName, "G");
    EXPECT_EQ((*Data().pRankingInfos())[1]._guildName, "");
    EXPECT_EQ((*Data().pRankingInfos())[1]._playerLevel, 0);
    EXPECT_EQ(Data().GetLastRanking(), 9);
    EXPECT_EQ(Data().GetMyRanking(), 2);
    http->Script(ScriptedReply::Ok(R"({"status":-7})"));
    // One second more than the remaining time makes the ranking timer run out in a single tick,
    // while the info timer is still far from due.
    Data().Tick_Slow(Data().GetSyncRankingTime() + 1, 1);
    Frames(4);
    EXPECT_EQ(Cmd(Sent(SentCount() - 1)), "/get_infinity_ranking");
}

TEST_F(InfinityRequests, ARunStartTakesATicketUnlessTheDayWasRenewed) {
    struct Case {
        const char* name;
        std::function<void(std::function<void(bool)>)> send;
        bool refreshed;
        int32_t ticket;
    };
    // From 2 tickets, a plain start leaves 1. With is_refreshed the reply's info replaces the
    // count with 5 + 2 = 7 and nothing is deducted. The second new-day case brings a date that is
    // already held and still expects 7.
    const std::vector<Case> cases = {
        {"matching", [&](auto cb) { client->InfinityRandomMatching(cb); }, false, 1},
        {"matching, new day", [&](auto cb) { client->InfinityRandomMatching(cb); }, true, 7},
        {"owner's poll", [&](auto cb) { client->InfinityRoomEnter(cb); }, false, 1},
        {"normal join", [&](auto cb) { client->InfinityRoomJoin(123456, false, cb); }, false, 1},
        {"normal join, new day", [&](auto cb) { client->InfinityRoomJoin(123456, false, cb); }, true, 7},
    };
    for (const Case& c : cases) {
        Data().SetTicket(2);
        // Without this, the partner from the previous case would satisfy the pointer check even if
        // the current reply set none.
        Data().ClearPartner();
        // An empty optional tells a callback that never ran apart from one that reported false.
        std::optional<bool> ok;
        Answer([&] { c.send([&](bool r) { ok = r; }); },
               std::string(R"({"status":1,"play_crypto":4242,"partnerInfo":)") + kPartner +
                   R"(,"is_refreshed":)" + (c.refreshed ? "true,\"infinity\":" + Day() : "false") + "}");
        EXPECT_EQ(ok, true) << c.name;
        EXPECT_EQ(Data().GetTicket(), c.ticket) << c.name;
        EXPECT_EQ(Data().GetPlayCrypto(), 4242) << c.name;
        ASSERT_NE(Data().pPartner(), nullptr) << c.name;
        EXPECT_EQ(Data().pPartner()->pInfinityBestStage(), 33);
        EXPECT_EQ(Data().pPartner()->pCampType(), ECampType::InfinityPartner);
        EXPECT_TRUE(boxes.empty()) << c.name;
    }
    // These two checks look at the last case in the table, a normal join.
    EXPECT_EQ(LastBody()["room_code"], 123456);
    EXPECT_EQ(LastBody()["is_help"], 0);
}

TEST_F(InfinityRequests, AHelpJoinCostsAHelpJoinAndReadsNoRun) {
    // 77 differs from the reply's play_crypto of 1, so finding 77 afterwards shows that a help
    // join ignores the run fields. The partner block in the same reply is ignored too; only the
    // help count drops, from 3 to 2.
    Data().SetPlayCrypto(77);
    std::optional<bool> ok;
    Answer([&] { client->InfinityRoomJoin(5555, true, [&](bool r) { ok = r; }); },
           std::string(R"({"status":1,"play_crypto":1,"partnerInfo":)") + kPartner +
               R"(,"is_refreshed":false})");
    EXPECT_EQ(ok, true);
    EXPECT_EQ(Data().GetHelpRemain(), 2);
    EXPECT_EQ(Data().GetTicket(), 2);
    EXPECT_EQ(Data().GetPlayCrypto(), 77);
    EXPECT_EQ(Data().pPartner(), nullptr);
    // The flag travels as the number 1, not as a JSON true.
    EXPECT_TRUE(LastBody()["is_help"].is_number_integer());
    EXPECT_EQ(LastBody()["is_help"], 1);

    const size_t sent = SentCount();
    ok.reset();
    // 1 << 33 does not fit in 32 bits. The callback still has to run with false, so the caller is
    // not left waiting; the reset above keeps the earlier true from being mistaken for an answer.
    client->InfinityRoomJoin(int64_t{1} << 33, false, [&](bool r) { ok = r; });
    Frames(2);
    EXPECT_EQ(ok, false) << "a code past 32 bits is not sent";
    EXPECT_EQ(SentCount(), sent);
}

TEST_F(InfinityRequests, RefusalsShowTheirOwnTextOrNothingAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(std::function<void(bool)>)> send;
        int32_t status;
        std::vector<std::string> shown;
    };
    // The same status is handled differently per request: -119006004 shows its own text for
    // matching but the generic code for the poll, and -119006003 shows text for matching but
    // nothing for a join. An empty list means that no box may appear.
    const std::vector<Case> cases = {
        {"matching, no ticket",
         [&](auto cb) { client->InfinityRandomMatching(cb); },
         -119006004,
         {Text(99103117)}},
        {"matching, no partner",
         [&](auto cb) { client->InfinityRandomMatching(cb); },
         -119006003,
         {Text(99103117)}},
        {"matching, other", [&](auto cb) { client->InfinityRandomMatching(cb); }, -5, {"ERROR CODE : -5"}},
        {"poll, nobody yet", [&](auto cb) { client->InfinityRoomEnter(cb); }, -119007001, {}},
        {"poll, other",
         [&](auto cb) { client->InfinityRoomEnter(cb); },
         -119006004,
         {"ERROR CODE : -119006004"}},
        {"join, refused", [&](auto cb) { client->InfinityRoomJoin(1234, false, cb); }, -119006003, {}},
        {"close", [&](auto cb) { client->InfinityRoomClose(cb); }, -9, {"ERROR CODE : -9"}},
        {"box", [&](auto cb) { client->TakeInfinityBox_1(1, 100, cb); }, -9, {"ERROR CODE : -9"}},
    };
    // More than the box price of 100, so a price wrongly taken on a refusal would show as 400.
    GameData::Instance().SetInfinityStone(500);
    for (const Case& c : cases) {
        boxes.clear();
        std::optional<bool> ok;
        Answer([&] { c.send([&](bool r) { ok = r; }); }, R"({"status":)" + std::to_string(c.status) + "}");
        EXPECT_EQ(ok, false) << c.name;
        EXPECT_EQ(roadUI.BoxTexts(), c.shown) << c.name;
        EXPECT_EQ(Data().GetTicket(), 2) << c.name;
        EXPECT_EQ(Data().pPartner(), nullptr) << c.name;
        EXPECT_EQ(GameData::Instance().GetInfinityStone(), 500) << c.name;
    }
}

TEST_F(InfinityRequests, ARoomOfANewDayReloadsItShowsTheNoticeAndStillGivesTheCode) {
    std::optional<std::pair<bool, int32_t>> got;
    Answer([&] { client->InfinityRoomCreate([&](bool ok, int32_t code) {
                     got = {ok, code};
                 }); },
           R"({"status":1,"is_refreshed":true,"infinity":)" + Day() + R"(,"room_code":48213})");
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::make_pair(true, 48213));
    EXPECT_EQ(Data().GetTicket(), 7) << "the new day's tickets, none taken";
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{Text(99103151)});

    boxes.clear();
    // A failed create reports the code as 0. The previous result was true with 48213, so the old
    // value cannot pass for the new one.
    Answer([&] { client->InfinityRoomCreate([&](bool ok, int32_t code) {
                     got = {ok, code};
                 }); },
           R"({"status":-3})");
    EXPECT_EQ(*got, std::make_pair(false, 0));
}

TEST_F(InfinityRequests, AClearRaisesTheDayAndTheHardMissionToTheBestAndSendsTheRunAsIs) {
    GameData::Instance().SetStageBest(1000);
    GameData::Instance().pMissionData().Init();
    Data().SetStage_Best(15);
    Data().SetStage_Day(9);
    std::optional<std::pair<int32_t, int32_t>> got;
    Answer(
        [&] {
            // Clearing stage 12 lifts the day's 9 to 12 but leaves the best at 15, as both keep
            // the higher value. The hard mission's progress follows the best, 15, and not the
            // stage just cleared.
            client->InfinityRoomClear(31, 12, 95, {0, 2, 0}, 6, [&](int32_t s, int32_t n) { got = {s, n}; });
        },
        R"({"status":1,"infinity_stone":2})");
    EXPECT_EQ(got, std::make_pair(1, 2));
    EXPECT_EQ(Data().GetStage_Best(), 15);
    EXPECT_EQ(Data().GetStage_Day(), 12);
    auto hard = GameData::Instance().pMissionData().GetHardItem(Table_Enums::EQuestType::Infinite_Record);
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->_progress, 15);
    const auto body = LastBody();
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    // Pins the order of the first five keys, not just their presence; keys after them are left
    // open.
    EXPECT_EQ(
        std::vector<std::string>(keys.begin(), keys.begin() + 5),
        (std::vector<std::string>{"play_crypto", "stage", "infinityStones", "infinityMarble", "play_time"}));
    EXPECT_EQ(body["infinityStones"], Json::array({0, 2, 0}));
    EXPECT_EQ(body["play_time"], 95);

    // Stage 20 is above both records, so applying it despite the refusal would be visible. The
    // callback gets the raw status and 0 stones.
    Answer([&] { client->InfinityRoomClear(31, 20, 95, {}, 0, [&](int32_t s, int32_t n) {
                     got = {s, n};
                 }); },
           R"({"status":-119008001})");
    EXPECT_EQ(got, std::make_pair(-119008001, 0));
    EXPECT_TRUE(boxes.empty()) << "the result state shows the error";
    EXPECT_EQ(Data().GetStage_Day(), 12);
}

TEST_F(InfinityRequests, ADayMissionPaysItsStonesAndANewDayReloadsInstead) {
    GameData::Instance().SetInfinityStone(10);
    std::optional<bool> ok;
    Answer([&] { client->TakeInfinityDay(0, [&](bool r) { ok = r; }); },
           R"({"status":1,"addInfinityStone":30})");
    EXPECT_EQ(ok, true);
    EXPECT_EQ(GameData::Instance().GetInfinityStone(), 40);
    EXPECT_EQ(Data().GetTakeDayMission(), 0);
    EXPECT_EQ(LastBody()["mission_num"], 0);

    // This negative status still carries an info block, which is applied: 7 tickets and a mission
    // value of -1. The claim itself counts as failed, so the stones stay at 40.
    Answer([&] { client->TakeInfinityDay(1, [&](bool r) { ok = r; }); },
           R"({"status":-119011001,"infinity":)" + Day(-1) + "}");
    EXPECT_EQ(ok, false);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{Text(99103151)});
    EXPECT_EQ(Data().GetTakeDayMission(), -1);
    EXPECT_EQ(Data().GetTicket(), 7);
    EXPECT_EQ(GameData::Instance().GetInfinityStone(), 40);
}

TEST_F(InfinityRequests, ABoxOfNoWeaponsStillTakesItsPrice) {
    GameData::Instance().SetInfinityStone(250);
    std::optional<bool> ok;
    // The price comes from the call's own argument, 250 - 200 = 50, since the reply names none.
    // The request sends the number of tries but not the price.
    Answer([&] { client->TakeInfinityBox_2(2, 200, [&](bool r) { ok = r; }); },
           R"({"status":1,"addWeaponNor_9":0,"addWeaponNor_9_Shine":0})");
    EXPECT_EQ(ok, true);
    EXPECT_EQ(GameData::Instance().GetInfinityStone(), 50);
    EXPECT_EQ(LastBody()["try_count"], 2);
    EXPECT_FALSE(LastBody().contains("needInfinityStone"));
}
