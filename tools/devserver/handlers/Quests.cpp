// The quests: "/get_quest" sends the daily, weekly and achievement quests of the
// account's record. A new account gets every quest of the table in use, nothing
// done; a new server day (week) starts the daily (weekly) quests over. The date
// tokens are the day and week numbers (days at midnight UTC, weeks on Monday).
#include "Accounts.h"
#include "TableSources.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kWeek = 604800;
// The epoch fell on a Thursday: three days on, weeks start on Monday.
constexpr std::int64_t kWeekShift = 3 * kDay;

// The row's `_group`, written as a number or as the member's name.
std::int64_t GroupOf(const nlohmann::json& row) {
    if (auto n = tables::Int(row, "_group")) return *n;
    const auto it = row.find("_group");
    if (it == row.end() || !it->is_string()) return 0;
    const std::string name = it->get<std::string>();
    return name == "Daily" ? 1 : name == "Weekly" ? 2 : name == "Achievement" ? 3 : 0;
}

void StartQuests(nlohmann::json& q) {
    q["dailys"] = nlohmann::json::array();
    q["weeklys"] = nlohmann::json::array();
    q["achievements"] = nlohmann::json::array();
    for (const auto& row : tables::Rows("_127_quest")) {
        if (tables::Int(row, "_use").value_or(0) == 0) continue;
        const auto key = tables::Int(row, "_key");
        if (!key) continue;
        switch (GroupOf(row)) {
            case 1:
                q["dailys"].push_back({{"data_key", *key}, {"progress", 0}, {"taken", false}});
                break;
            case 2:
                q["weeklys"].push_back({{"data_key", *key}, {"progress", 0}, {"taken", false}});
                break;
            case 3:
                q["achievements"].push_back({{"data_key", *key}, {"taken_level", 0}, {"progress", 0}});
                break;
            default:
                break;
        }
    }
}

void StartOver(nlohmann::json& list) {
    for (auto& quest : list) {
        quest["progress"] = 0;
        quest["taken"] = false;
    }
}

Reply GetQuest(Call&, Account& a) {
    nlohmann::json& q = FeatureRecord(a, "quest");
    if (!q.contains("dailys")) StartQuests(q);
    const std::int64_t now = engine::time::NowUnix();
    const std::int64_t day = now / kDay;
    const std::int64_t week = (now + kWeekShift) / kWeek;
    if (q.value("day", std::int64_t{0}) != day) {
        StartOver(q["dailys"]);
        q["day"] = day;
    }
    if (q.value("week", std::int64_t{0}) != week) {
        StartOver(q["weeklys"]);
        q["week"] = week;
    }
    Json body = Json::object();
    body["status"] = 1;
    body["quest"] = {{"daily_date_crypto", day},
                     {"weekly_date_crypto", week},
                     {"passed_time_daily", now % kDay},
                     {"passed_time_weekly", (now + kWeekShift) % kWeek}};
    body["dailys"] = q["dailys"];
    body["weeklys"] = q["weeklys"];
    body["achievements"] = q["achievements"];
    return Reply::Ok(std::move(body));
}

Registration getQuest{"/get_quest", &Authed<&GetQuest>};

}  // namespace

}  // namespace devserver
