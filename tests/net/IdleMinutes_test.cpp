// The request rate of an idle account: after a login the account's ticks run ten
// minutes against replies written from the endpoint contracts alone, and each
// endpoint is asked no more often than its own timer allows.
#include <map>
#include <string>

#include "engine/frame/Frame.h"
#include "fixtures/PlayerReplies.h"
#include "net/WebClientTestFixture.h"
#include "quests/Attendance.h"
#include "state/GameData.h"

using engine::json::Json;
using engine::net::ScriptedReply;
using testing_support::WebClientTest;

namespace {

constexpr double kMinutes = 10;
constexpr const char* kChannel = "http://channel.test";
constexpr int32_t kAttendanceSeconds = 100;

Json Player(int32_t remainOfDay) {
    Json r = testing_support::MinimalReply();
    // A running seven-day event: its record is fetched by the tick.
    r["tb_event"] = Json::array({{{"id", 1},
                                  {"type", 3},
                                  {"begin", "2026-01-01 00:00:00"},
                                  {"end", "2099-01-01 00:00:00"},
                                  {"passed_time", 3600},
                                  {"remain_time", 86400 * 5}}});
    r["player"] = {{"id", 77}, {"player_name", "Kay"}, {"blocked", 0}, {"is_term", 1}};
    r["player_etc"] = {{"remain_day_time", remainOfDay},
                       {"remain_week_time", 300000},
                       {"auto_merge_time", 120},
                       {"make_speed_up_time", 60},
                       {"remain_game_speed_up_time", 0}};
    r["infinity"] = {{"ticket", 3}, {"cur_day", "2026-12-26"}};
    r["sync_info"] = {{"nor_weapon_create_cur", 2}, {"nor_weapon_time_cur", 5}, {"passed_sync_time", 0}};
    return r;
}

// Replies by command, each as its contract gives it; a flush is confirmed whole.
Json ReplyTo(const std::string& cmd, const engine::json::OrderedJson& request, int32_t remainOfDay) {
    if (cmd == "/get_player") return Player(remainOfDay);
    if (cmd == "/get_attendance")
        return Json{{"status", 1},
                    {"attendance",
                     {{"_day_count", 2},
                      {"_day_reward", 2},
                      {"_combo_count", 2},
                      {"_combo_reward", 0},
                      {"_special_count", 0},
                      {"_special_reward", 0},
                      {"_remain_time", kAttendanceSeconds}}}};
    if (cmd == "/event_seven_get")
        return Json{{"status", 1},
                    {"event_seven", {{"day_count", 1}, {"day_reward", 0}}},
                    {"event_seven_data", Json::array()}};
    if (cmd == "/get_ranking_reward")
        return Json{{"status", 1}, {"is_take_stage_reward", false}, {"is_take_mine_reward", false}};
    if (cmd == "/get_mail") return Json{{"status", 1}, {"mails", Json::array()}};
    if (cmd == "/guild_get_player")
        return Json{
            {"status", 1}, {"player_guild", {{"guild_id", 0}}}, {"join_request_guild_ids", Json::array()}};
    if (cmd == "/sync_infos")
        return Json{{"status", 1},
                    {"last_sync_id", request["infos"].back()["sync_id"]},
                    {"is_quest_daily_refreshed", 0},
                    {"is_quest_weekly_refreshed", 0}};
    if (cmd == "/get_infinity")
        return Json{{"status", 1}, {"infinity_info", {{"ticket", 3}, {"cur_day", "2026-12-27"}}}};
    if (cmd == "/get_tables")
        return Json{{"status", 1}, {"tables", {{"skins", Json::array()}, {"skins_ratio", Json::array()}}}};
    return Json{{"status", 1}};
}

}  // namespace

class IdleMinutesTest : public WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        client->pChannelUrl(kChannel);
        http->SetResponder([this](const engine::net::HttpRequest& request) -> std::optional<ScriptedReply> {
            if (request.url == std::string(kChannel) + "/servers")
                return ScriptedReply::Ok(R"({"data":{"api_servers":[{"server_id":1,"is_open":1}]}})");
            if (request.url == std::string(kChannel) + "/config")
                return ScriptedReply::Ok(R"({"data":[{"id":1,"name":"maintenance","value":"false"}]})");
            return ScriptedReply::Ok(ReplyTo(Cmd(request), Opened(request), remainOfDay).dump());
        });
        engine::frame::SetSlowUpdateInterval(0.25);
        engine::frame::RegisterSystem("idle.tick", engine::frame::Phase::BeforeUpdate,
                                      [] { GameData::Instance().Tick(); });
        engine::frame::RegisterSystem("idle.slow", engine::frame::Phase::SlowUpdate,
                                      [] { GameData::Instance().Tick_Slow(); });
    }
    void TearDown() override {
        engine::frame::UnregisterSystem("idle.tick");
        engine::frame::UnregisterSystem("idle.slow");
        WebClientTest::TearDown();
    }

    // Logs in with `remainOfDay` seconds left of the server day, then idles for the
    // window; what was asked in the window, by command.
    std::map<std::string, int> Idle(int32_t remain) {
        remainOfDay = remain;
        GameData& game = GameData::Instance();
        game.Init(true);
        client->GetChannelData();
        Frames(4);
        EXPECT_TRUE(client->IsChannelServerDataLoaded());
        std::optional<bool> downloaded;
        std::optional<int32_t> attendance;
        client->GetPlayer([&](bool ok, bool) { downloaded = ok; });
        client->GetAttendance(true, [&](int32_t status) { attendance = status; });
        Frames(6);
        EXPECT_EQ(downloaded, true);
        EXPECT_EQ(attendance, 1);
        EXPECT_DOUBLE_EQ(game.pAttendance()._remainTime, kAttendanceSeconds);

        const size_t start = SentCount();
        driver.RunFor(kMinutes * 60, 0.25f);
        Frames(4);
        std::map<std::string, int> counts;
        for (size_t i = start; i < SentCount(); ++i)
            ++counts[Sent(i).url.rfind(kChannel, 0) == 0 ? Sent(i).url.substr(std::string(kChannel).size())
                                                         : Cmd(Sent(i))];
        return counts;
    }

    // Every command asked must be allowed, at most as often as allowed.
    static void ExpectWithin(const std::map<std::string, int>& counts,
                             const std::map<std::string, int>& allowed) {
        for (const auto& [cmd, n] : counts) {
            auto it = allowed.find(cmd);
            ASSERT_NE(it, allowed.end()) << cmd << " asked " << n << " times by an idle account";
            EXPECT_LE(n, it->second) << cmd;
        }
    }
    static int Count(const std::map<std::string, int>& counts, const std::string& cmd) {
        auto it = counts.find(cmd);
        return it == counts.end() ? 0 : it->second;
    }

    // At most one more than the window holds periods, for a request at either end.
    static int Periods(double seconds) { return static_cast<int>(kMinutes * 60 / seconds) + 1; }

    int32_t remainOfDay = 50000;
};

TEST_F(IdleMinutesTest, EachEndpointIsAskedNoMoreOftenThanItsTimer) {
    const auto counts = Idle(50000);
    ExpectWithin(counts, {
                             {"/get_attendance", Periods(kAttendanceSeconds)},  // the reply's "_remain_time"
                             {"/event_seven_get", 1},  // then at the end of the server day
                             {"/sync_info_2", Periods(300)},
                             {"/sync_infos", Periods(300)},
                             {"/get_mail", Periods(600)},
                             {"/config", Periods(WebClient::kChannelReloadSeconds)},
                         });
    // The timers do run: attendance comes back on its own period, the keep-alive too.
    EXPECT_GE(Count(counts, "/get_attendance"), Periods(kAttendanceSeconds) - 2);
    EXPECT_GE(Count(counts, "/sync_info_2"), 1);
    EXPECT_EQ(Count(counts, "/config"), 1) << "the configuration reload";
    EXPECT_EQ(Count(counts, "/event_seven_get"), 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
}

// The server day ends 200 s into the window: the day's own requests come once each.
TEST_F(IdleMinutesTest, ADayThatEndsInTheWindowAsksItsDailyRequestsOnce) {
    const auto counts = Idle(200);
    ExpectWithin(counts, {
                             {"/get_attendance", Periods(kAttendanceSeconds)},
                             {"/event_seven_get", 2},     // now, and 10 s into the new day
                             {"/get_ranking_reward", 1},  // asked at once in the day's last 600 s
                             {"/get_tables", 1},          // the tables turn over with the day
                             {"/guild_get_player", 1},    // the guild's daily refresh
                             {"/get_infinity", 1},        // the co-op mode's day, a minute into the new one
                             {"/sync_info_2", Periods(300)},
                             {"/sync_infos", Periods(300)},
                             {"/get_mail", Periods(600)},
                             {"/config", Periods(WebClient::kChannelReloadSeconds)},
                         });
    EXPECT_EQ(Count(counts, "/event_seven_get"), 2);
    EXPECT_EQ(Count(counts, "/get_ranking_reward"), 1);
    EXPECT_EQ(Count(counts, "/get_tables"), 1);
    EXPECT_EQ(Count(counts, "/get_infinity"), 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
}
