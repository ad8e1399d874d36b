// Attendance, from login days on the server-day clock (counted at "/login" and at
// "/get_attendance", which a client still in the game sends when its day runs out):
//   "/get_attendance": the six counters and the rest of the server day.
//   "/take_attendance_daily" {data_key}: the next day row reached; rows keyed 24 or
//   more end the cycle.
//   "/take_attendance_combo" {data_key}: a combo row reached, every earlier one taken,
//   this one not; rows keyed 5 or more end the combo cycle.
//   "/take_attendance_special": a special reward earned and not taken, mailed.
// Ticket rewards are mailed, others paid at once. Refusals change nothing. Control:
//   attendance  day_count, day_reward, combo_count, combo_reward, special_count,
//               special_reward (each optional); the counts stand for today's login
#include <limits>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "Grants.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"

namespace devserver {

namespace {

constexpr std::int64_t kDailyRefused = -112115001;
constexpr std::int64_t kComboRefused = -112115002;
constexpr std::int64_t kSpecialRefused = -112115003;
constexpr std::int64_t kDailyCycleEnd = 24;
constexpr std::int64_t kComboCycleEnd = 5;
constexpr std::int32_t kSpecialType = 3;  // gems
constexpr std::int64_t kSpecialCount = 500;

const char* const kCounters[] = {"day_count",    "day_reward",    "combo_count",
                                 "combo_reward", "special_count", "special_reward"};

Reply Refuse(std::int64_t status, const std::string& why) {
    Reply r = StatusReply(status);
    r.body["error"] = why;
    return r;
}

nlohmann::json& Record(Account& a) {
    return FeatureRecord(a, "attendance");
}

std::int64_t Counter(Account& a, const char* name) {
    return Record(a).value(name, std::int64_t{0});
}

bool IsMailed(std::int64_t type) {
    return (type >= 33 && type <= 39) || type == 48 || type == 50;
}

// The row's reward: mailed, or paid onto the account; false when it could not be paid.
bool Deliver(Call& call, Account& a, const nlohmann::json& row) {
    const std::int64_t type = tables::Int(row, "_reward").value_or(0);
    const std::int64_t count = tables::Int(row, "_reward_count").value_or(0);
    if (IsMailed(type)) {
        AddMail(call.state, a, "Attendance", "", {{static_cast<std::int32_t>(type), count}});
        return true;
    }
    WeaponModel model = WeaponModel::Of(call.state, a);
    if (!GrantReward(model, type, count)) return false;
    model.Store(a);
    return true;
}

const nlohmann::json* Row(const char* table, std::int64_t key) {
    for (const auto& row : tables::Rows(table))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

Reply GetAttendance(Call& call, Account& a) {
    CountAttendanceDay(call.state, a);
    Json counters = Json::object();
    for (const char* name : kCounters) counters[std::string("_") + name] = Counter(a, name);
    counters["_remain_time"] = RemainOfServerDay(call.state);
    Json body = Json::object();
    body["status"] = 1;
    body["attendance"] = std::move(counters);
    return Reply::Ok(std::move(body));
}

Reply TakeDaily(Call& call, Account& a) {
    const auto key = RequestInt(call.request, "data_key");
    const nlohmann::json* row = key ? Row("_133_Attendance_DayAttendance", *key) : nullptr;
    if (!row) return Refuse(kDailyRefused, "no day row \"data_key\"");
    if (*key != Counter(a, "day_reward") + 1 || *key > Counter(a, "day_count"))
        return Refuse(kDailyRefused, "\"data_key\" must be the next day reached");
    if (!Deliver(call, a, *row)) return Refuse(kDailyRefused, "the reward cannot be paid");
    nlohmann::json& r = Record(a);
    if (*key >= kDailyCycleEnd) {
        r["day_count"] = 0;
        r["day_reward"] = 0;
    } else {
        r["day_reward"] = *key;
    }
    return StatusReply(1);
}

Reply TakeCombo(Call& call, Account& a) {
    const auto key = RequestInt(call.request, "data_key");
    const nlohmann::json* row = key ? Row("_133_Attendance_ComboAttendance", *key) : nullptr;
    if (!row) return Refuse(kComboRefused, "no combo row \"data_key\"");
    const std::int64_t need = tables::Int(*row, "_combo_count").value_or(0);
    const std::int64_t taken = Counter(a, "combo_reward");
    if (Counter(a, "combo_count") < need) return Refuse(kComboRefused, "not reached");
    if (taken >= need) return Refuse(kComboRefused, "taken already");
    for (const auto& other : tables::Rows("_133_Attendance_ComboAttendance")) {
        if (&other == row) break;
        if (tables::Int(other, "_combo_count").value_or(0) > taken)
            return Refuse(kComboRefused, "an earlier combo row is not taken");
    }
    if (!Deliver(call, a, *row)) return Refuse(kComboRefused, "the reward cannot be paid");
    nlohmann::json& r = Record(a);
    if (*key >= kComboCycleEnd) {
        r["combo_count"] = 0;
        r["combo_reward"] = 0;
    } else {
        r["combo_reward"] = need;
    }
    return StatusReply(1);
}

Reply TakeSpecial(Call& call, Account& a) {
    const std::int64_t taken = Counter(a, "special_reward");
    if (taken >= Counter(a, "special_count")) return Refuse(kSpecialRefused, "no special reward waits");
    AddMail(call.state, a, "Attendance", "", {{kSpecialType, kSpecialCount}});
    Record(a)["special_reward"] = taken + 1;
    return StatusReply(1);
}

Reply Control(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    std::vector<std::pair<const char*, std::int64_t>> set;
    for (const char* name : kCounters) {
        const auto v = ControlWhole(form, name, -1, 0, std::numeric_limits<std::int32_t>::max());
        if (!v) return Reply::Error(400, std::string("attendance: \"") + name + "\" must be 0 or more");
        if (*v >= 0) set.emplace_back(name, *v);
    }
    nlohmann::json& r = Record(*a);
    for (auto [name, v] : set) r[name] = v;
    r["last_day"] = ServerDay(state);
    return StatusReply(1);
}

Registration getAttendance{"/get_attendance", &Authed<&GetAttendance>};
Registration takeDaily{"/take_attendance_daily", &Authed<&TakeDaily>};
Registration takeCombo{"/take_attendance_combo", &Authed<&TakeCombo>};
Registration takeSpecial{"/take_attendance_special", &Authed<&TakeSpecial>};
ControlAction control{"attendance", &Control};

}  // namespace

void CountAttendanceDay(State& state, Account& account) {
    nlohmann::json& r = Record(account);
    const std::int64_t today = ServerDay(state);
    const std::int64_t last = r.value("last_day", std::int64_t{-1});
    if (last == today) return;
    r["last_day"] = today;
    const std::int64_t rows = static_cast<std::int64_t>(tables::Rows("_133_Attendance_DayAttendance").size());
    r["day_count"] = std::min(rows, Counter(account, "day_count") + 1);
    r["combo_count"] = last == today - 1 ? Counter(account, "combo_count") + 1 : 1;
}

}  // namespace devserver
