// The quest requests over the scripted transport: claims after a flush, a refused claim's
// fresh download, and the reset request's backoff while the server fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "fixtures/BuiltTableFiles.h"
#include "net/WebClientTestFixture.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "state/SyncData.h"

namespace {

using engine::json::Json;
using engine::net::ScriptedReply;
using EQuestGroup = Table_Enums::EQuestGroup;

constexpr int32_t kDailyCompose = 127006;
constexpr int32_t kDailyProduction = 127007;

GameData& Game() {
    return GameData::Instance();
}
QuestData& Quests() {
    return Game().pQuestData();
}

// GameData is reached through a single shared instance, so SetUp builds its state again for each
// test. The scripted replies are used in the order they were queued, so a test scripts them in the
// order it expects the requests to go out.
class QuestRequests : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        Game().Init(true);
        Game().pSyncData().Init(&Game());
        // The first list holds the daily stamp 11, the weekly stamp 22 and the seconds already
        // passed in each period. A daily period of 86400 s with 86000 passed leaves 400 s, which
        // the reset test ticks away.
        Quests().Init({11, 22, 86000, 9000}, {{kDailyCompose, 10, false}, {kDailyProduction, 10, false}}, {},
                      {});
    }
    // Takes the optional by reference because the callback fills it while the frames run. It gives
    // up after 20 frames and returns an empty optional, so a callback that never comes fails the
    // comparison instead of hanging the test.
    std::optional<int32_t> Await(std::optional<int32_t>& result) {
        for (int i = 0; i < 20 && !result; ++i) Frames(1);
        return result;
    }
    static std::string SyncOk() {
        return R"({"status":1,"last_sync_id":0,"is_quest_daily_refreshed":0,"is_quest_weekly_refreshed":0})";
    }
    std::vector<std::string> CmdsFrom(size_t first) const {
        auto all = Cmds();
        // The min keeps the start iterator inside the vector: a first beyond the last request
        // gives an empty list.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
    }
    void TickQuests(double seconds) {
        // A quarter second is exact in binary, so the steps add up without drift: 400.5 s is 1602
        // ticks. The frame after each tick lets a request's answer arrive before the next tick.
        for (double t = 0; t < seconds; t += 0.25) {
            Quests().Tick_Slow(0.25);
            Frames(1);
        }
    }
};

TEST_F(QuestRequests, ARepeatClaimFlushesFirstAndSendsTheKeysWithTheStamp) {
    // The queued delta gives the flush something to send; the stale-stamp test below queues none,
    // and there the claim goes out first.
    Game().pSyncData().AddQuestProgress(EQuestGroup::Daily, kDailyCompose, 1);
    http->Script(ScriptedReply::Ok(SyncOk()));
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    std::optional<int32_t> result;
    client->CompleteQuest_Repeat(EQuestGroup::Daily, *Quests().GetRepeatQuests(EQuestGroup::Daily),
                                 [&](int32_t r) { result = r; });
    ASSERT_EQ(Await(result), 1);
    ASSERT_EQ(Cmds(), (std::vector<std::string>{"/sync_infos", "/complete_quest_daily"}));
    // Sent(0) is the flush, Sent(1) the claim. The keys keep the order given to Init, and only the
    // stamp of the claimed group goes along.
    const auto body = Opened(Sent(1));
    EXPECT_EQ(body["data_keys"], Json::array({kDailyCompose, kDailyProduction}));
    EXPECT_EQ(body["daily_date_crypto"], 11);
    EXPECT_FALSE(body.contains("weekly_date_crypto"));
}

TEST_F(QuestRequests, AFailedFlushClaimsNothing) {
    Game().pSyncData().AddQuestProgress(EQuestGroup::Daily, kDailyCompose, 1);
    http->Script(ScriptedReply::Ok(R"({"status":-5})"));
    std::optional<int32_t> result;
    client->CompleteQuest_Achievements({}, [&](int32_t r, const std::map<int32_t, int32_t>&) { result = r; });
    // The caller gets -50, not the -5 the server gave the flush, and no claim follows.
    ASSERT_EQ(Await(result), -50);
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/sync_infos"}));
}

TEST_F(QuestRequests, AStaleStampDownloadsTheQuestsAgain) {
    for (int32_t refused : {-109002996, -109002995}) {
        SCOPED_TRACE(refused);
        // The log of sent requests keeps growing through the rounds, so each round compares only
        // what came after this mark.
        const size_t first = SentCount();
        http->Script(ScriptedReply::Ok(Json{{"status", refused}}.dump()));
        http->Script(ScriptedReply::Ok(R"({"status":1,
            "quest":{"daily_date_crypto":12,"weekly_date_crypto":22,"passed_time_daily":5,"passed_time_weekly":9000},
            "dailys":[{"data_key":127006,"progress":0,"taken":false}],"weeklys":[],"achievements":[]})"));
        std::optional<int32_t> result;
        client->CompleteQuest_Repeat(EQuestGroup::Daily,
                                     {Quests().GetRepeatQuests(EQuestGroup::Daily)->at(0)},
                                     [&](int32_t r) { result = r; });
        // The callback gets the refusal itself, not the status 1 of the download that follows it;
        // the extra frames then let that download finish.
        ASSERT_EQ(Await(result), refused);
        Frames(5);
        EXPECT_EQ(CmdsFrom(first), (std::vector<std::string>{"/complete_quest_daily", "/get_quest"}));
        EXPECT_EQ(Quests().pDateDailyCrypto(), 12);
        EXPECT_TRUE(boxes.empty()) << "a refused claim shows nothing of its own";
        // Puts the stamp back to 11, so that 12 in the second round can only come from a new
        // download.
        Quests().Init({11, 22, 400, 9000}, {{kDailyCompose, 10, false}}, {}, {});
    }
    // Any other refusal is shown.
    const size_t first = SentCount();
    http->Script(ScriptedReply::Ok(R"({"status":-3})"));
    std::optional<int32_t> result;
    client->CompleteQuest_Achievement(QuestData::Achievement{_127_quest::GetItem(127024), 0, 0},
                                      [&](int32_t r) { result = r; });
    ASSERT_EQ(Await(result), -3);
    EXPECT_EQ(CmdsFrom(first), (std::vector<std::string>{"/complete_quest_achievement"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ERROR CODE : -3");
}

TEST_F(QuestRequests, TheResetAsksOnceThenBacksOffWhileTheServerFails) {
    http->SetResponder([](const engine::net::HttpRequest&) { return ScriptedReply::Ok(R"({"status":-7})"); });
    TickQuests(400.5);  // the daily timer runs out here
    // The timer ends after 400 s and the two ticks that remain send no second request.
    ASSERT_EQ(Cmds(), (std::vector<std::string>{"/refresh_quest"}));
    TickQuests(4.5);
    EXPECT_EQ(SentCount(), 1u) << "5 s before the second ask";
    // In ticked time the asks fall at about 400 s, between 405 and 406 s, and between 415 and
    // 416.5 s.
    TickQuests(1);
    EXPECT_EQ(SentCount(), 2u);
    TickQuests(9);
    EXPECT_EQ(SentCount(), 2u) << "then 10 s";
    TickQuests(1.5);
    EXPECT_EQ(SentCount(), 3u);

    // Deltas waiting: the flush goes instead, and a failing one shows one box only.
    Game().pSyncData().AddQuestProgress(EQuestGroup::Daily, kDailyCompose, 1);
    TickQuests(60);
    EXPECT_EQ(Cmds().back(), "/sync_infos");
    const auto ours = std::count_if(boxes.begin(), boxes.end(), [&](const Box& b) {
        // rfind with position 0 tests for a prefix, so the box is matched whatever code stands in
        // the brackets.
        return b.text.rfind(Text(WebClient::kTextSyncFailedFirst) + " (", 0) == 0;
    });
    EXPECT_EQ(ours, 1) << "never a second box on the first";

    // The server answers with its times: the timers run again and the backoff resets.
    Game().pSyncData().Init(&Game());
    http->SetResponder([](const engine::net::HttpRequest&) {
        // This status is not 1, yet the times that come with it must be taken over: 86000 s passed
        // leaves 400 s again.
        return ScriptedReply::Ok(R"({"status":-109006996,
            "quest":{"daily_date_crypto":11,"weekly_date_crypto":22,"passed_time_daily":86000,"passed_time_weekly":9000}})");
    });
    TickQuests(300);
    // Up to 300 of the new 400 s may have been ticked away since the answer, so about 100 s can be
    // left; the tolerance covers that.
    EXPECT_NEAR(Quests().pRemainTime_Daily(), 400, 300);
    EXPECT_EQ(Quests().pDateDailyCrypto(), 11);
}

TEST_F(QuestRequests, ARolledPeriodRestartsBothGroupsAndTheQueuedDeltasOfTheEndedOne) {
    http->Script(ScriptedReply::Ok(R"({"status":1,
        "quest":{"daily_date_crypto":12,"weekly_date_crypto":23,"passed_time_daily":1,"passed_time_weekly":1}})"));
    // Set by hand to the old day, so the 12 checked at the end must have been written by the
    // refresh.
    Game().pSyncData().GetLastSyncInfo()->_questDateDailyCrypto = 11;
    std::optional<int32_t> result;
    client->RefreshQuest([&](int32_t r) { result = r; });
    ASSERT_EQ(Await(result), 1);
    EXPECT_EQ(Quests().pDateDailyCrypto(), 12);
    EXPECT_EQ(Quests().GetRepeatQuests(EQuestGroup::Daily)->at(0)->_progress, 0);
    EXPECT_EQ(Game().pSyncData().GetLastSyncInfo()->_questDateDailyCrypto, 12);
}

}  // namespace
