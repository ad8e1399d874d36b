// The request rate of an idle account: after a login the account's ticks run ten
// minutes against replies written from the endpoint contracts alone, and each
// endpoint is asked no more often than its own timer allows.
#include <map>
#include <string>

#include "engine/frame/Frame.h"
#include "net/WebClientTestFixture.h"
#include "quests/Attendance.h"
#include "state/GameData.h"

using engine::json::Json;
using engine::net::ScriptedReply;
using testing_support::WebClientTest;

namespace {

constexpr double kMinutes = 10;
constexpr int32_t kAttendanceSeconds = 100;
constexpr int32_t kRemainOfDay = 50000;

Json Player() {
    Json r = Json::object();
    r["status"] = 1;
    for (const char* k :
         {"tb_db_global", "collection_ego", "collection_relic", "inapp", "pakage_limited", "contents_lock",
          "contents_lock_reward", "missions", "mission_hard", "tb_global_data", "tb_data_shop_package_aos",
          "tb_data_shop_package_ios", "tb_data_shop_package_one", "tb_data_weapon_ego", "tb_data_ability",
          "ability", "lab_level_gem", "lab_level_obsidian", "shop_functionality_level", "exhibition",
          "exhibition_slot"})
        r[k] = Json::array();
    for (const char* k : {"player_tutorial", "player_ad", "stage", "weapon_slot", "ranking_reward", "asset",
                          "pension", "collection_reward", "mission_graduation", "mission_hard_graduation",
                          "lab_shop_item"})
        r[k] = Json::object();
    // A running seven-day event: its record is fetched by the tick.
    r["tb_event"] = Json::array({{{"id", 1},
                                  {"type", 3},
                                  {"begin", "2026-01-01 00:00:00"},
                                  {"end", "2099-01-01 00:00:00"},
                                  {"passed_time", 3600},
                                  {"remain_time", 86400 * 5}}});
    r["player"] = {{"id", 77}, {"player_name", "Kay"}, {"blocked", 0}, {"is_term", 1}};
    r["player_etc"] = {{"remain_day_time", kRemainOfDay},
                       {"remain_week_time", 300000},
                       {"auto_merge_time", 120},
                       {"make_speed_up_time", 60},
                       {"remain_game_speed_up_time", 0}};
    r["infinity"] = {{"ticket", 3}, {"cur_day", "2026-12-26"}};
    r["sync_info"] = {{"nor_weapon_create_cur", 2}, {"nor_weapon_time_cur", 5}, {"passed_sync_time", 0}};
    return r;
}

// Replies by command, each as its contract gives it; a flush is confirmed whole.
Json ReplyTo(const std::string& cmd, const engine::json::OrderedJson& request) {
    if (cmd == "/get_player") return Player();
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
    if (cmd == "/sync_infos")
        return Json{{"status", 1},
                    {"last_sync_id", request["infos"].back()["sync_id"]},
                    {"is_quest_daily_refreshed", 0},
                    {"is_quest_weekly_refreshed", 0}};
    if (cmd == "/get_tables")
        return Json{{"status", 1}, {"tables", {{"skins", Json::array()}, {"skins_ratio", Json::array()}}}};
    return Json{{"status", 1}};
}

}  // namespace

class IdleMinutesTest : public WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        http->SetResponder([](const engine::net::HttpRequest& request) -> std::optional<ScriptedReply> {
            return ScriptedReply::Ok(ReplyTo(Cmd(request), Opened(request)).dump());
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

    std::map<std::string, int> CountFrom(size_t first) const {
        std::map<std::string, int> counts;
        for (size_t i = first; i < SentCount(); ++i) ++counts[Cmd(Sent(i))];
        return counts;
    }
};

TEST_F(IdleMinutesTest, EachEndpointIsAskedNoMoreOftenThanItsTimer) {
    GameData& game = GameData::Instance();
    game.Init(true);
    std::optional<bool> downloaded;
    std::optional<int32_t> attendance;
    client->GetPlayer([&](bool ok, bool) { downloaded = ok; });
    client->GetAttendance(true, [&](int32_t status) { attendance = status; });
    Frames(6);
    ASSERT_EQ(downloaded, true);
    ASSERT_EQ(attendance, 1);
    ASSERT_DOUBLE_EQ(game.pAttendance()._remainTime, kAttendanceSeconds);

    const size_t start = SentCount();
    driver.RunFor(kMinutes * 60, 0.25f);
    Frames(4);
    const auto counts = CountFrom(start);

    // The timer of each endpoint the idle account may ask; at most one more than the
    // window holds periods, for a request at either end.
    const std::map<std::string, double> timers = {
        {"/get_attendance", kAttendanceSeconds},  // the reply's own "_remain_time"
        {"/event_seven_get", kRemainOfDay + 10},  // the rest of the server day, then once more
        {"/sync_info_2", 300},
        {"/sync_infos", 300},
        {"/get_mail", 600},
    };
    for (const auto& [cmd, n] : counts) {
        auto it = timers.find(cmd);
        ASSERT_NE(it, timers.end()) << cmd << " asked " << n << " times by an idle account";
        EXPECT_LE(n, static_cast<int>(kMinutes * 60 / it->second) + 1) << cmd;
    }
    // The timers do run: attendance comes back on its own period, the keep-alive too.
    EXPECT_GE(counts.count("/get_attendance") ? counts.at("/get_attendance") : 0,
              static_cast<int>(kMinutes * 60 / kAttendanceSeconds) - 1);
    EXPECT_GE(counts.count("/sync_info_2") ? counts.at("/sync_info_2") : 0, 1);
    EXPECT_EQ(counts.count("/event_seven_get") ? counts.at("/event_seven_get") : 0, 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
}
