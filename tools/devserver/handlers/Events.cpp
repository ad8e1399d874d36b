// The timed events and their per-account records:
//   "tb_event" (in the player download): the events a control action added, then the
//   weapon model's own (the chance-up), with their times on the server-day clock.
//   "/event_payment_get": the account's points and the reward steps.
//   "/event_seven_get", "/event_seven_reward" {reward_index}: login days counted on the
//   server-day clock while a seven-day event runs; the next day reached is mailed.
//   "/event_newuser_get", "/event_newuser_reward" {reward_index}: the new-user days; the
//   next day reached is mailed, and the last one ends the event.
// Refusals change nothing. Controls:
//   event  type=1..4 begin=unix end=unix (param_1..4, param_float_1/2); per type also
//          point (payment), day_count and day_reward (seven, new user), done (new user);
//          off=1 removes the account's added events
//   event_newuser_pending  the new-user event runs, on its first day, nothing claimed
#include <cmath>
#include <ctime>
#include <limits>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"

namespace devserver {

namespace {

// Keeps each account's timed events and their progress, and pays rewards by mail. Control actions
// write event entries and counters into the account's feature records; the request handlers read
// those records, and the reward tables are built afresh from fixed formulas on each use. Whether
// an added event runs is judged on the server-day clock, so stopping or moving that clock moves
// the events too. The seven-day count must be brought up to date by CountSevenDay before a claim
// can reach a new day. The new-user event instead hangs on a "done" flag in its own record.
constexpr std::int64_t kDay = 86400;
// Sets the length of both day tables and caps the day counters, so a counted day has a row to
// claim.
constexpr std::int32_t kDays = 7;
constexpr std::int32_t kItemObsidian = 1;
constexpr std::int32_t kItemGem = 3;
constexpr std::int32_t kItemGold = 4;
constexpr std::int32_t kTypePayment = 2;
constexpr std::int32_t kTypeSeven = 3;
constexpr std::int32_t kTypeNewUser = 4;
constexpr std::int64_t kSevenRefused = -113115001;
constexpr std::int64_t kNewUserRefused = -113115002;
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();

Reply Refuse(std::int64_t status, const std::string& why) {
    Reply r = StatusReply(status);
    r.body["error"] = why;
    return r;
}

// Rebuilds the clock's whole second from day number and remainder: day 20000 with 100 seconds left
// gives 1728000000 + 86300 = 1728086300.
std::int64_t Now(State& state) {
    return ServerDay(state) * kDay + (kDay - RemainOfServerDay(state));
}

// Formats in UTC, matching the day boundaries: 1728000000 becomes "2024-10-04 00:00:00".
std::string DateTimeText(std::int64_t unix) {
    const auto t = static_cast<std::time_t>(unix);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Returns a reference into the account's record, so pushing to it or assigning it changes the
// account. A missing or non-array list is replaced by an empty one first.
nlohmann::json& Added(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "events");
    if (!r.contains("list") || !r["list"].is_array()) r["list"] = nlohmann::json::array();
    return r["list"];
}

// Both ends are inclusive: an event still runs in the second equal to "end".
bool Runs(State& state, const nlohmann::json& e) {
    const std::int64_t now = Now(state);
    return e.value("begin", std::int64_t{0}) <= now && now <= e.value("end", std::int64_t{0});
}

// One running entry of the type is enough; overlapping entries of the same type share a single
// progress record.
bool EventRuns(State& state, Account& a, std::int32_t type) {
    for (const auto& e : Added(a))
        if (e.value("type", 0) == type && Runs(state, e)) return true;
    return false;
}

// Step i needs 30*i points: the first gives 100 gems and 10000 gold at 30 points, the fifth 500
// gems and 50000 gold at 150. Type 0 marks an empty reward place, which AddPaymentPoints skips
// when it builds the mail.
Json PaymentSteps() {
    Json steps = Json::array();
    for (std::int32_t i = 1; i <= 5; ++i)
        steps.push_back({{"amount_point", 30 * i},
                         {"reward_1", kItemGem},
                         {"reward_count_1", 100 * i},
                         {"reward_2", kItemGold},
                         {"reward_count_2", 10000 * i},
                         {"reward_3", 0},
                         {"reward_count_3", 0}});
    return steps;
}

// Six days of goods, then the final reward.
Json SevenRows() {
    Json days = Json::array();
    for (std::int32_t d = 1; d <= kDays; ++d) {
        const bool last = d == kDays;
        // Odd days give gold and even days obsidian: day 2 gives 40 obsidian, day 3 gives 15000
        // gold, day 6 gives 120 obsidian, and day 7 gives 1000 gems.
        days.push_back({{"id", d},
                        {"item_id", last ? kItemGem : (d % 2 ? kItemGold : kItemObsidian)},
                        {"item_count", last ? 1000 : (d % 2 ? 5000 * d : 20 * d)}});
    }
    return days;
}

// Amounts grow with the day, up to 700 gems and 70 obsidian on day 7. The third item place is
// empty in each row.
Json NewUserRows() {
    Json days = Json::array();
    for (std::int32_t d = 1; d <= kDays; ++d)
        days.push_back({{"id", d},
                        {"item_id_1", kItemGem},
                        {"item_count_1", 100 * d},
                        {"item_id_2", kItemObsidian},
                        {"item_count_2", 10 * d},
                        {"item_id_3", 0},
                        {"item_count_3", 0}});
    return days;
}

// The result points into `rows`, so the caller must keep that table alive while using it; both
// reward handlers hold it in a local.
const Json* RowOf(const Json& rows, std::int64_t id) {
    for (const auto& r : rows)
        if (r.value("id", std::int64_t{0}) == id) return &r;
    return nullptr;
}

Reply GetEventPayment(Call&, Account& a) {
    Json body = Json::object();
    body["status"] = 1;
    body["event_payment"] = {{"point", FeatureRecord(a, "event_payment").value("point", 0)}};
    body["event_payment_data"] = PaymentSteps();
    return Reply::Ok(std::move(body));
}

Reply GetEventSeven(Call& call, Account& a) {
    // Counts today before the record is read, so the first request of a server day already shows
    // the new day.
    CountSevenDay(call.state, a);
    const nlohmann::json& e = FeatureRecord(a, "event_seven");
    Json body = Json::object();
    body["status"] = 1;
    body["event_seven"] = {{"day_count", e.value("day_count", 0)}, {"day_reward", e.value("day_reward", 0)}};
    body["event_seven_data"] = SevenRows();
    return Reply::Ok(std::move(body));
}

// Claims go strictly in order, one day per request. Today is not counted here: the check uses the
// "day_count" last stored, so CountSevenDay must have run first.
Reply EventSevenReward(Call& call, Account& a) {
    const auto index = RequestInt(call.request, "reward_index");
    if (!EventRuns(call.state, a, kTypeSeven)) return Refuse(kSevenRefused, "no seven-day event runs");
    nlohmann::json& e = FeatureRecord(a, "event_seven");
    const std::int64_t reward = e.value("day_reward", std::int64_t{0});
    const Json rows = SevenRows();
    const Json* row = index ? RowOf(rows, *index) : nullptr;
    // The null test comes first because `index` may be empty, and `row` is set only when it is
    // not. With day_reward=2 and day_count=3, index 3 passes; 2 is already claimed and 4 is not
    // next.
    if (!row || *index != reward + 1 || *index > e.value("day_count", std::int64_t{0}))
        return Refuse(kSevenRefused, "\"reward_index\" must be the next day reached");
    AddMail(call.state, a, "Seven-day event", "Day " + std::to_string(*index),
            {{(*row)["item_id"].get<std::int32_t>(), (*row)["item_count"].get<std::int64_t>()}});
    e["day_reward"] = *index;
    return StatusReply(1);
}

Reply GetEventNewUser(Call&, Account& a) {
    const nlohmann::json& e = FeatureRecord(a, "event_newuser");
    Json body = Json::object();
    body["status"] = 1;
    body["event_newuser"] = {{"day_count", e.value("day_count", 0)},
                             {"day_reward", e.value("day_reward", 0)}};
    body["event_newuser_data"] = NewUserRows();
    return Reply::Ok(std::move(body));
}

Reply EventNewUserReward(Call& call, Account& a) {
    const auto index = RequestInt(call.request, "reward_index");
    // An account without a "done" entry counts as finished, so claims are refused until a control
    // opens the event.
    if (NewUserEventDone(a)) return Refuse(kNewUserRefused, "the new-user event is over");
    nlohmann::json& e = FeatureRecord(a, "event_newuser");
    const Json rows = NewUserRows();
    const Json* row = index ? RowOf(rows, *index) : nullptr;
    if (!row || *index != e.value("day_reward", std::int64_t{0}) + 1 ||
        *index > e.value("day_count", std::int64_t{0}))
        return Refuse(kNewUserRefused, "\"reward_index\" must be the next day reached");
    std::vector<std::pair<std::int32_t, std::int64_t>> items;
    for (const char* n : {"1", "2", "3"}) {
        const std::int32_t type = (*row)[std::string("item_id_") + n].get<std::int32_t>();
        // Type 0 is an empty place and must not become a mail item.
        if (type != 0) items.emplace_back(type, (*row)[std::string("item_count_") + n].get<std::int64_t>());
    }
    AddMail(call.state, a, "New player event", "Day " + std::to_string(*index), items);
    e["day_reward"] = *index;
    // Claiming the seventh row closes the event, and later claims are then refused by the check at
    // the top.
    if (*index >= static_cast<std::int64_t>(rows.size())) e["done"] = true;
    return StatusReply(1);
}

Reply MakePending(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    nlohmann::json& e = FeatureRecord(*a, "event_newuser");
    // Must be written out as false, since a missing flag reads as finished.
    e["done"] = false;
    e["day_count"] = 1;
    e["day_reward"] = 0;
    return Reply::Ok({{"status", 1}});
}

Reply AddEvent(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    // The presence of "off" is enough, whatever its value. It empties the event list but leaves
    // points and day counters as they were.
    if (engine::net::FindField(form, "off")) {
        Added(*a) = nlohmann::json::array();
        return StatusReply(1);
    }
    // Read once, so both defaults share one moment: from an hour ago until 30 days ahead, an event
    // that is already running.
    const std::int64_t now = Now(state);
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max() / 4;
    const auto type = ControlWhole(form, "type", 0, 1, 4);
    const auto begin = ControlWhole(form, "begin", now - 3600, 0, kMost);
    const auto end = ControlWhole(form, "end", now + 30 * kDay, 0, kMost);
    // Checked after the defaults are filled in, so giving just an "end" more than an hour in the
    // past is refused too.
    if (!type || !begin || !end || *end < *begin)
        return Reply::Error(400, "event: needs \"type\" (1 to 4), \"begin\" <= \"end\" (unix seconds)");
    nlohmann::json e = {{"type", *type}, {"begin", *begin}, {"end", *end}};
    for (const char* p : {"param_1", "param_2", "param_3", "param_4"}) {
        const auto v = ControlWhole(form, p, 0, std::numeric_limits<std::int64_t>::min(), kMost);
        if (!v) return Reply::Error(400, std::string("event: \"") + p + "\" must be a whole number");
        e[p] = *v;
    }
    for (const char* p : {"param_float_1", "param_float_2"}) {
        const auto v = ControlWhole(form, p, 0, -1'000'000, 1'000'000);
        if (!v) return Reply::Error(400, std::string("event: \"") + p + "\" must be a whole number");
        e[p] = static_cast<double>(*v);
    }
    // The fallback -1 lies below the allowed minimum, so it can only mean that the field was
    // absent; a form that sends -1 is refused. Absent counters leave the stored ones alone further
    // down.
    const auto point = ControlWhole(form, "point", -1, 0, kI32Max);
    const auto dayCount = ControlWhole(form, "day_count", -1, 0, kDays);
    const auto dayReward = ControlWhole(form, "day_reward", -1, 0, kDays);
    const auto done = ControlFlag(form, "done");
    if (!point || !dayCount || !dayReward)
        return Reply::Error(400, "event: \"point\", \"day_count\" or \"day_reward\" out of range");
    // Changes to the event data start here, after the last refusal, so a bad field cannot leave a
    // half-added event behind.
    nlohmann::json& list = Added(*a);
    // Taken from the length before the push: the first event gets 1000, the second 1001. Numbering
    // starts again at 1000 after "off".
    e["id"] = 1000 + static_cast<std::int64_t>(list.size());
    list.push_back(std::move(e));
    // Sets the total directly and mails nothing; steps at or below it count as passed when
    // AddPaymentPoints runs later.
    if (*type == kTypePayment && *point >= 0) FeatureRecord(*a, "event_payment")["point"] = *point;
    if (*type == kTypeSeven || *type == kTypeNewUser) {
        nlohmann::json& rec = FeatureRecord(*a, *type == kTypeSeven ? "event_seven" : "event_newuser");
        if (*dayCount >= 0) rec["day_count"] = *dayCount;
        if (*dayReward >= 0) rec["day_reward"] = *dayReward;
        // Written even when "done" is absent, so adding a new-user event reopens a finished one
        // unless the form says done=1.
        if (*type == kTypeNewUser) rec["done"] = done.value_or(false);
        // Set counts stand for today's login.
        if (*type == kTypeSeven && *dayCount >= 0) rec["last_day"] = ServerDay(state);
    }
    return StatusReply(1);
}

Registration getEventPayment{"/event_payment_get", &Authed<&GetEventPayment>};
Registration getEventSeven{"/event_seven_get", &Authed<&GetEventSeven>};
Registration eventSevenReward{"/event_seven_reward", &Authed<&EventSevenReward>};
Registration getEventNewUser{"/event_newuser_get", &Authed<&GetEventNewUser>};
Registration eventNewUserReward{"/event_newuser_reward", &Authed<&EventNewUserReward>};
ControlAction pending{"event_newuser_pending", &MakePending};
ControlAction addEvent{"event", &AddEvent};

}  // namespace

// Adds points and mails each reward step crossed by this addition. Steps are found by comparing
// the totals before and after, so no separate list of claimed steps is kept.
void AddPaymentPoints(State& state, Account& account, std::int64_t points) {
    if (points <= 0) return;
    nlohmann::json& rec = FeatureRecord(account, "event_payment");
    const std::int64_t before = rec.value("point", std::int64_t{0});
    // The cap keeps the stored total readable as the 32-bit int that GetEventPayment asks for.
    const std::int64_t after = std::min(kI32Max, before + points);
    rec["point"] = after;
    for (const auto& step : PaymentSteps()) {
        const std::int64_t amount = step["amount_point"].get<std::int64_t>();
        // A step pays when before < amount <= after. Going from 20 to 70 points mails the steps of
        // 30 and 60; a later addition starts at 70 and skips both.
        if (amount <= before || amount > after) continue;
        std::vector<std::pair<std::int32_t, std::int64_t>> items;
        for (int i = 1; i <= 3; ++i) {
            const auto type = step["reward_" + std::to_string(i)].get<std::int32_t>();
            if (type > 0)
                items.emplace_back(type, step["reward_count_" + std::to_string(i)].get<std::int64_t>());
        }
        AddMail(state, account, "Payment event", std::to_string(amount) + " points", items);
    }
}

bool NewUserEventDone(Account& account) {
    return FeatureRecord(account, "event_newuser").value("done", true);
}

// Works on copies: the record keeps its times as numbers, which Runs compares, while the answer
// carries them as text.
Json EventList(State& state, Account& account, const WeaponModel& model) {
    const std::int64_t now = Now(state);
    Json list = Json::array();
    for (const auto& e : Added(account)) {
        Json out = e;
        out["begin"] = DateTimeText(e["begin"].get<std::int64_t>());
        out["end"] = DateTimeText(e["end"].get<std::int64_t>());
        // Ended and future events are listed too, so "remain_time" is negative after the end and
        // "passed_time" before the beginning.
        out["passed_time"] = now - e["begin"].get<std::int64_t>();
        out["remain_time"] = e["end"].get<std::int64_t>() - now;
        list.push_back(std::move(out));
    }
    for (auto& e : model.EventList()) list.push_back(e);
    return list;
}

// Counts at most one login per server day, and just while a seven-day event runs. Skipped days add
// nothing: logins on days 100 and 103 make a count of 2.
void CountSevenDay(State& state, Account& account) {
    if (!EventRuns(state, account, kTypeSeven)) return;
    nlohmann::json& e = FeatureRecord(account, "event_seven");
    const std::int64_t today = ServerDay(state);
    // Tests for a different day, not a later one, so turning the clock back to another day also
    // counts. After a control sets day_count=3, the stored day keeps it at 3 today, and the next
    // day makes it 4.
    if (e.value("last_day", std::int64_t{-1}) == today) return;
    e["last_day"] = today;
    e["day_count"] = std::min<std::int64_t>(kDays, e.value("day_count", std::int64_t{0}) + 1);
}

}  // namespace devserver
