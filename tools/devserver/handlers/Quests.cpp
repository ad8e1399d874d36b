// The quests. The account's record "quest" keeps the period's daily and weekly quests
// (the `_use` rows of group 1 and 2), the achievements, the stamps of the periods they
// belong to ("day", "week") and the periods last told to the client ("told_day",
// "told_week"). Days are server days (the stoppable day clock); weeks start on Monday.
// The stamps sent as "daily_date_crypto" and "weekly_date_crypto" are those numbers.
//   "/get_quest": the record, started over for a new period.
//   "/refresh_quest": 1 with "quest" when a period rolled since the client was told (both
//     groups start over, as the client's reset does); else -109006996 with the times.
//   "/complete_quest_daily" / "_weekly" {data_keys, daily_date_crypto | weekly_date_crypto}:
//     -109002996 / -109003996 for another period's stamp; -109002995 / -109003995 for a key
//     not in the period's set, repeated, not done or taken; else every reward, all taken.
//   "/complete_quest_achievement" {data_key}, "/complete_quest_achievements" {data_keys}:
//     one level, or up to 100 levels a key; refused when a key has no level to take.
// Control: "quest" device_id|player_id, data_key, and progress= and/or taken= (repeat
// quests: 0 or 1; achievements: the taken level).
#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "Accounts.h"
#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "Grants.h"
#include "Missions.h"
#include "Quests.h"
#include "State.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
// The most progress an endless achievement can gain from batches, and the highest progress or
// taken level QuestControl accepts.
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
// Day 0 of the clock fell on a Thursday: three days on, weeks start on Monday.
constexpr std::int64_t kWeekShift = 3;

constexpr std::int64_t kDailyStale = -109002996;
constexpr std::int64_t kDailyRefused = -109002995;
constexpr std::int64_t kWeeklyStale = -109003996;
constexpr std::int64_t kWeeklyRefused = -109003995;
constexpr std::int64_t kAchievementRefused = -109004995;
constexpr std::int64_t kAchievementsRefused = -109005995;
constexpr std::int64_t kNoRefresh = -109006996;
constexpr int kMostLevelsATake = 100;

// `_type` values of the complete-all quests. CompleteRepeat judges these by the other quests of
// their list, not by their own progress.
constexpr std::int64_t kDailyComplete = 17;
constexpr std::int64_t kWeeklyComplete = 18;

// The row's `_group`, written as a number or as the member's name.
std::int64_t GroupOf(const nlohmann::json& row) {
    // A number is returned as it stands. A missing group or any other name gives 0, which
    // StartQuests passes over, so such a row never enters the record.
    if (auto n = tables::Int(row, "_group")) return *n;
    const auto it = row.find("_group");
    if (it == row.end() || !it->is_string()) return 0;
    const std::string name = it->get<std::string>();
    return name == "Daily" ? 1 : name == "Weekly" ? 2 : name == "Achievement" ? 3 : 0;
}

// Fills the three lists from the table. Daily and weekly entries carry a "taken" flag,
// achievements a "taken_level". Nothing else in the record is touched, so server merges noted
// before the first download survive the start.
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

// For the daily and weekly lists only: an achievement holds its state in "taken_level", and its
// progress must outlive a period. The entries stay in place, so the set of keys does not change
// with the period.
void StartOver(nlohmann::json& list) {
    for (auto& quest : list) {
        quest["progress"] = 0;
        quest["taken"] = false;
    }
}

// Addition that stops at the ends of the range instead of overflowing. Two numbers can only
// overflow when they share a sign, so the sign of b alone tells which end was passed: the highest
// value plus 1 stays the highest value.
std::int64_t SatAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? kI64Max : std::numeric_limits<std::int64_t>::min();
}
// The same for products. An overflow needs both factors to be nonzero, so differing signs mean the
// low end and equal signs the high end.
std::int64_t SatMul(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : kI64Max;
}

// One reading of the server time: "day" and "week" are the stamps sent and compared, the other two
// are the seconds gone in each period.
struct Clock {
    std::int64_t day = 0, week = 0, passedDay = 0, passedWeek = 0;
};

// Day 3 is a Sunday: (3 + 3) / 7 = 0, with 6 full days passed in the week. Day 4 is the Monday
// after: (4 + 3) / 7 = 1, with 0 full days passed. With 3600 seconds of the day left, passedDay is
// 82800.
Clock ClockOf(State& state) {
    Clock c;
    c.day = ServerDay(state);
    c.week = (c.day + kWeekShift) / 7;
    c.passedDay = kDay - RemainOfServerDay(state);
    c.passedWeek = ((c.day + kWeekShift) % 7) * kDay + c.passedDay;
    return c;
}

Json PeriodObject(const Clock& c) {
    return {{"daily_date_crypto", c.day},
            {"weekly_date_crypto", c.week},
            {"passed_time_daily", c.passedDay},
            {"passed_time_weekly", c.passedWeek}};
}

// Scans the table on each call. A row without a key equals no number, so it is never found.
const nlohmann::json* QuestRow(std::int64_t key) {
    for (const auto& row : tables::Rows("_127_quest"))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

// A missing member reads as 0. The stamps and carries rely on this, as a new record holds none of
// them yet.
std::int64_t Field(const nlohmann::json& quest, const char* name) {
    return quest.value(name, std::int64_t{0});
}

// The result points into the list, so it holds only while the list is neither grown nor replaced.
// Callers change the quest through it.
nlohmann::json* FindQuest(nlohmann::json& list, std::int64_t key) {
    for (auto& quest : list)
        if (quest.value("data_key", std::int64_t{-1}) == key) return &quest;
    return nullptr;
}

// Each key of the request's array, or none when it holds anything else.
std::optional<std::vector<std::int64_t>> Keys(const Json& request, const char* name) {
    // One element that is no integer spoils the whole array. An empty array gives an empty list
    // and repeated keys are kept, so callers check for both.
    auto it = request.find(name);
    if (it == request.end() || !it->is_array()) return std::nullopt;
    std::vector<std::int64_t> keys;
    for (const auto& v : *it) {
        if (!v.is_number_integer()) return std::nullopt;
        keys.push_back(v.get<std::int64_t>());
    }
    return keys;
}

Reply WithQuest(std::int64_t status, const Clock& c) {
    Json body = Json::object();
    body["status"] = status;
    body["quest"] = PeriodObject(c);
    return Reply::Ok(std::move(body));
}

Reply GetQuest(Call& call, Account& a) {
    // This call starts the record on the first download and rolls ended periods, so the lists
    // copied below belong to the current day and week.
    nlohmann::json& q = QuestRecord(call.state, a);
    const Clock c = ClockOf(call.state);
    // From here on batches count for the daily and weekly lists, and a refresh answers kNoRefresh
    // until a period rolls again.
    q["told_day"] = c.day;
    q["told_week"] = c.week;
    Json body = Json::object();
    body["status"] = 1;
    body["quest"] = PeriodObject(c);
    body["dailys"] = q["dailys"];
    body["weeklys"] = q["weeklys"];
    body["achievements"] = q["achievements"];
    return Reply::Ok(std::move(body));
}

Reply RefreshQuest(Call& call, Account& a) {
    nlohmann::json& q = QuestRecord(call.state, a);
    const Clock c = ClockOf(call.state);
    // The told stamps are compared, not "day" and "week": QuestRecord has just brought those two
    // up to date, so they could no longer show a roll.
    if (Field(q, "told_day") == c.day && Field(q, "told_week") == c.week) return WithQuest(kNoRefresh, c);
    // The client restarts both groups whichever period rolled; so does the record.
    StartOver(q["dailys"]);
    StartOver(q["weeklys"]);
    q["told_day"] = c.day;
    q["told_week"] = c.week;
    return WithQuest(1, c);
}

// Daily or weekly: the stamp must be the period's, every key a done and untaken quest of
// the period's set, each once; then every reward is paid and the quests are taken.
Reply CompleteRepeat(Call& call, Account& a, bool daily) {
    const std::int64_t stale = daily ? kDailyStale : kWeeklyStale;
    const std::int64_t refused = daily ? kDailyRefused : kWeeklyRefused;
    nlohmann::json& q = QuestRecord(call.state, a);
    const Clock c = ClockOf(call.state);
    const auto stamp = call.request.find(daily ? "daily_date_crypto" : "weekly_date_crypto");
    // QuestRecord may have restarted the list just above, so keys sent under an old stamp would be
    // judged against the new period's progress. Hence the stamp is compared before any key is
    // looked at.
    if (stamp == call.request.end() || !stamp->is_number_integer() ||
        stamp->get<std::int64_t>() != (daily ? c.day : c.week))
        return StatusReply(stale);
    const auto keys = Keys(call.request, "data_keys");
    if (!keys || keys->empty()) return StatusReply(refused);
    // A reference, not a copy: the pointers gathered in "taken" below lead into this list, so no
    // entry may be added or removed before they are used.
    nlohmann::json& list = q[daily ? "dailys" : "weeklys"];
    const std::int64_t completeType = daily ? kDailyComplete : kWeeklyComplete;
    // Done: progress at the row's condition; a complete-all: every ordinary quest done.
    auto isDone = [&](const nlohmann::json& quest, const nlohmann::json& row) {
        // An ordinary quest is done when its progress reaches the condition; a row with no
        // condition counts as done at 0.
        if (tables::Int(row, "_type") != completeType)
            return Field(quest, "progress") >= tables::Int(row, "_condition").value_or(0);
        // Entries without a table row and the complete-all quests themselves are skipped. Progress
        // is what counts, not "taken", so a complete-all can be claimed in the same request as the
        // quests it depends on, in either order.
        for (const auto& other : list) {
            const auto* r = QuestRow(Field(other, "data_key"));
            if (!r || tables::Int(*r, "_type") == completeType) continue;
            if (Field(other, "progress") < tables::Int(*r, "_condition").value_or(0)) return false;
        }
        return true;
    };
    // Rewards gather on this model for the whole request, and a refusal at a later key returns
    // before Store.
    WeaponModel model = WeaponModel::Of(call.state, a);
    std::set<std::int64_t> seen;
    std::vector<nlohmann::json*> taken;
    for (std::int64_t key : *keys) {
        nlohmann::json* quest = FindQuest(list, key);
        const auto* row = QuestRow(key);
        // The order matters: both pointers are checked before anything reads through them. The set
        // is needed because quests are marked only after the loop, so a repeated key would still
        // look untaken the second time.
        if (!quest || !row || !seen.insert(key).second || quest->value("taken", false) ||
            !isDone(*quest, *row))
            return StatusReply(refused);
        if (!GrantReward(model, tables::Int(*row, "_reward_type").value_or(0),
                         tables::Int(*row, "_reward_count").value_or(0)))
            return StatusReply(refused);
        taken.push_back(quest);
    }
    model.Store(a);
    // Marked only once every key has passed and the rewards are stored, so a refused request
    // leaves each quest claimable.
    for (auto* quest : taken) (*quest)["taken"] = true;
    return StatusReply(1);
}

Reply CompleteDaily(Call& call, Account& a) {
    return CompleteRepeat(call, a, true);
}
Reply CompleteWeekly(Call& call, Account& a) {
    return CompleteRepeat(call, a, false);
}

// Takes up to `most` levels of one achievement on the model; how many were taken.
int TakeLevels(WeaponModel& model, nlohmann::json& achievement, const nlohmann::json& row, int most) {
    // A row without `_max_lv` is treated like -1, an endless achievement.
    const std::int64_t maxLv = tables::Int(row, "_max_lv").value_or(-1);
    int levels = 0;
    // The taken level or the progress is updated inside the loop, so every pass sees the next
    // level. Running out of levels or progress simply ends it with the number taken so far.
    for (; levels < most; ++levels) {
        const std::int64_t t = Field(achievement, "taken_level");
        // The highest level that can be taken is `_max_lv` - 1: with a maximum of 3, levels 1 and
        // 2 can be taken, and at taken level 2 the test 3 >= 3 stops.
        if (maxLv != -1 && t + 1 >= maxLv) break;
        // With condition 10 and ratio 5, level 1 needs 10 + 5 * 1 = 15 and level 2 needs 10 + 5 *
        // 2 = 20. The reward below grows by its own ratio in the same way.
        const std::int64_t target = SatAdd(tables::Int(row, "_condition").value_or(0),
                                           SatMul(tables::Int(row, "_condition_ratio").value_or(0), t + 1));
        if (Field(achievement, "progress") < target) break;
        const std::int64_t reward = SatAdd(tables::Int(row, "_reward_count").value_or(0),
                                           SatMul(t + 1, tables::Int(row, "_reward_ratio").value_or(0)));
        // Granted before the level is recorded, so a reward that can't be given leaves the
        // achievement at its last taken level.
        if (!GrantReward(model, tables::Int(row, "_reward_type").value_or(0), reward)) break;
        // An endless achievement pays with its progress and keeps its level, so its target stays
        // the same: progress 40 at target 15 gives two levels and leaves 10. One with a maximum
        // keeps its progress, as each target is measured from the start.
        if (maxLv == -1)
            achievement["progress"] = Field(achievement, "progress") - target;
        else
            achievement["taken_level"] = t + 1;
    }
    return levels;
}

Reply CompleteAchievements(Call& call, Account& a, const std::vector<std::int64_t>& keys, int most,
                           std::int64_t refused) {
    nlohmann::json& q = QuestRecord(call.state, a);
    nlohmann::json achievements = q["achievements"];  // a copy: all or nothing
    WeaponModel model = WeaponModel::Of(call.state, a);
    std::set<std::int64_t> seen;
    // Each key must yield at least one level. Taking fewer than "most" is fine, but a key with
    // none refuses the whole request, including levels already taken on the copy for earlier keys.
    for (std::int64_t key : keys) {
        nlohmann::json* achievement = FindQuest(achievements, key);
        const auto* row = QuestRow(key);
        if (!achievement || !row || !seen.insert(key).second ||
            TakeLevels(model, *achievement, *row, most) == 0)
            return StatusReply(refused);
    }
    // Both results are written only here, after the last key: the rewards through the model, the
    // levels through the copy.
    model.Store(a);
    q["achievements"] = std::move(achievements);
    return StatusReply(1);
}

Reply CompleteAchievement(Call& call, Account& a) {
    const auto key = call.request.find("data_key");
    if (key == call.request.end() || !key->is_number_integer()) return StatusReply(kAchievementRefused);
    // A single key takes the same path as a list, limited to one level and with its own refusal
    // status.
    return CompleteAchievements(call, a, {key->get<std::int64_t>()}, 1, kAchievementRefused);
}

Reply CompleteAchievementList(Call& call, Account& a) {
    const auto keys = Keys(call.request, "data_keys");
    if (!keys || keys->empty()) return StatusReply(kAchievementsRefused);
    return CompleteAchievements(call, a, *keys, kMostLevelsATake, kAchievementsRefused);
}

Reply QuestControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refusedTarget;
    Account* a = ControlTarget(state, form, refusedTarget);
    if (!a) return std::move(*refusedTarget);
    bool bad = false;
    const auto key = ControlInt(form, "data_key", bad);
    const auto progress = ControlInt(form, "progress", bad);
    const auto taken = ControlInt(form, "taken", bad);
    // At least one of the two values must be sent. The limits of "taken" depend on the group
    // holding the key, so they are checked once the quest is found.
    if (bad || !key || (!progress && !taken) || (progress && (*progress < 0 || *progress > kI32Max)))
        return Reply::Error(400, "quest: needs \"data_key\" and \"progress\" (0 to 2147483647) or \"taken\"");
    nlohmann::json& q = QuestRecord(state, *a);
    // The first group that holds the key is the one changed.
    for (const char* group : {"dailys", "weeklys", "achievements"}) {
        nlohmann::json* quest = FindQuest(q[group], *key);
        if (!quest) continue;
        const bool achievement = std::string(group) == "achievements";
        if (taken && (*taken < 0 || (!achievement && *taken > 1) || *taken > kI32Max))
            return Reply::Error(400, "quest: \"taken\" is 0 or 1, or an achievement's level");
        // Nothing is written until both values have passed, so a bad "taken" does not leave a new
        // progress behind.
        if (progress) (*quest)["progress"] = *progress;
        if (taken) {
            if (achievement)
                (*quest)["taken_level"] = *taken;
            else
                (*quest)["taken"] = *taken == 1;
        }
        return StatusReply(1);
    }
    return Reply::Error(400, "quest: the account holds no quest " + std::to_string(*key));
}

Registration getQuest{"/get_quest", &Authed<&GetQuest>};
Registration refreshQuest{"/refresh_quest", &Authed<&RefreshQuest>};
Registration completeDaily{"/complete_quest_daily", &Authed<&CompleteDaily>};
Registration completeWeekly{"/complete_quest_weekly", &Authed<&CompleteWeekly>};
Registration completeAchievement{"/complete_quest_achievement", &Authed<&CompleteAchievement>};
Registration completeAchievements{"/complete_quest_achievements", &Authed<&CompleteAchievementList>};
ControlAction questControl{"quest", &QuestControl};

// A quest's highest progress: a repeat quest's condition, an achievement's last-level
// target (2147483647 for an endless one).
std::int64_t ProgressCap(const nlohmann::json& row, bool achievement) {
    const std::int64_t condition = tables::Int(row, "_condition").value_or(0);
    if (!achievement) return condition;
    const std::int64_t maxLv = tables::Int(row, "_max_lv").value_or(-1);
    if (maxLv == -1) return kI32Max;
    // Matches the last target in TakeLevels: with condition 10, ratio 5 and a maximum of 3 the cap
    // is 10 + 5 * 2 = 20. The clamp also keeps the cap from going below 0.
    return std::clamp<std::int64_t>(
        SatAdd(condition, SatMul(tables::Int(row, "_condition_ratio").value_or(0), maxLv - 1)), 0, kI32Max);
}

// EQuestType members the server bounds by its own counts.
enum QuestKind : std::int64_t {
    // The underlying type is that of the `_type` values read from the table, so these names can be
    // used directly as cases and map keys.
    kStageClear = 3,
    kRebirthCount = 7,
    kGoldLevels = 8,
    kSoulLevels = 9,
    kBoxGet = 10,
    kCompose = 11,
    kProduction = 12,
    kEgoProduction = 13,
    kRelicBest = 14,
    kStageBest = 15,
    kUserLv = 16,
    kWeaponCollect = 46,
    kInfiniteRecord = 47,
};

using Work = QuestWork;

// The best values the server knows, for the record kinds; none for the ones it does not keep.
std::optional<std::int64_t> KnownBest(const WeaponModel& model, Account& a, std::int64_t type) {
    // These kinds follow a record the server holds, so AddDeltas lowers the cap to it. None leaves
    // the cap from the table as it is.
    switch (type) {
        case kStageBest:
            return model.stageBest();
        case kRelicBest:
            return RelicBestReinforce(a);
        case kUserLv: {
            // With 10 stages a level, a best stage of 95 gives 95 / 10 + 1 = level 10. A missing
            // or zero setting gives level 1 and avoids a division by zero.
            const std::int64_t perLevel = tables::GlobalValue1(101076).value_or(0);
            return (perLevel > 0 ? model.stageBest() / perLevel : 0) + 1;
        }
        default:
            return std::nullopt;
    }
}

// Adds one group's pairs of the request, summed by key, each within the work of its kind.
std::map<std::int64_t, std::int64_t> SumsByKey(const std::vector<const Json*>& pairLists) {
    // The pairs lie flat as key, amount, key, amount: 5, 2, 7, 1, 5, 3 sums to 5 for key 5 and 1
    // for key 7. A last key with no amount is ignored.
    std::map<std::int64_t, std::int64_t> sums;
    for (const Json* pairs : pairLists)
        for (size_t i = 0; i + 1 < pairs->size(); i += 2)
            sums[(*pairs)[i].get<std::int64_t>()] =
                SatAdd(sums[(*pairs)[i].get<std::int64_t>()], (*pairs)[i + 1].get<std::int64_t>());
    return sums;
}

void AddDeltas(const WeaponModel& model, Account& a, nlohmann::json& list,
               const std::vector<const Json*>& pairLists, bool achievement, const Work& work) {
    // Summing comes first so that the work limit holds for a quest's whole request. Applied pair
    // by pair, it could be used up again with each pair.
    for (const auto& [key, sum] : SumsByKey(pairLists)) {
        nlohmann::json* quest = FindQuest(list, key);
        const nlohmann::json* row = QuestRow(key);
        // A key outside the account's list or the table is passed over without failing the other
        // pairs.
        if (!quest || !row) continue;
        const std::int64_t type = tables::Int(*row, "_type").value_or(0);
        std::int64_t cap = ProgressCap(*row, achievement);
        std::int64_t delta = sum;
        // The limit is per quest and is not used up: 3 rebirths can move a daily quest and an
        // achievement by 3 each.
        if (auto most = work.Of(type)) delta = std::min(delta, *most);
        if (auto best = KnownBest(model, a, type)) cap = std::min(cap, *best);
        // The lower bound min(progress, cap) never exceeds the upper one, as std::clamp requires.
        // Progress 8 plus 5 under a cap of 10 becomes 10; progress 50 set by the control action
        // falls to a cap of 30.
        const std::int64_t progress = Field(*quest, "progress");
        (*quest)["progress"] =
            std::clamp<std::int64_t>(SatAdd(progress, delta), std::min(progress, cap), cap);
    }
}

}  // namespace

// Amounts sit at the odd positions, each after its key. The first negative one gives the refusal
// text, and 0 is allowed. It changes nothing, and ApplyQuestBatches does not repeat the check, so
// it belongs before that call.
std::optional<std::string> QuestDeltaRefusal(const std::vector<QuestBatch>& batches) {
    for (const auto& b : batches)
        for (const Json* pairs : {&b.daily, &b.weekly, &b.achievement})
            for (size_t i = 1; i < pairs->size(); i += 2)
                if ((*pairs)[i].get<std::int64_t>() < 0)
                    return "quest delta " + std::to_string((*pairs)[i].get<std::int64_t>()) + " for quest " +
                           std::to_string((*pairs)[i - 1].get<std::int64_t>()) + " is below 0";
    return std::nullopt;
}

void ApplyQuestBatches(State& state, Account& a, const WeaponModel& model,
                       const std::vector<QuestBatch>& batches, Json& reply) {
    // Set first, so the reply has both flags even when the function returns early.
    reply["is_quest_daily_refreshed"] = 0;
    reply["is_quest_weekly_refreshed"] = 0;
    // Quests the account has not downloaded yet are started by "/get_quest".
    if (!FeatureRecord(a, "quest").contains("dailys")) return;
    nlohmann::json& q = QuestRecord(state, a);
    const Clock c = ClockOf(state);
    Work work;
    // The order is fixed: total the batches, take the server's counts, apply the deltas within
    // both, then write back what was not claimed. TakeServerWork resets the counters, so leaving
    // out the last step would lose that work.
    work.Add(batches);
    work.TakeServerWork(q, model, model.rebirthCount());

    // Pairs of a period that ended since the client was told belong to that period.
    const bool dailyRolled = Field(q, "told_day") != c.day;
    const bool weeklyRolled = Field(q, "told_week") != c.week;
    std::vector<const Json*> daily, weekly, achievement;
    for (const auto& b : batches) {
        daily.push_back(&b.daily);
        weekly.push_back(&b.weekly);
        achievement.push_back(&b.achievement);
    }
    if (!dailyRolled) AddDeltas(model, a, q["dailys"], daily, false, work);
    if (!weeklyRolled) AddDeltas(model, a, q["weeklys"], weekly, false, work);
    AddDeltas(model, a, q["achievements"], achievement, true, work);
    // For each kind the largest sum of any one quest, not the total, since the same work moves
    // several quests. If a daily quest and an achievement both report 3 rebirths, 3 are claimed,
    // not 6. Pairs of a rolled group count here too.
    std::map<std::int64_t, std::int64_t> claimed;
    for (const auto* lists : {&daily, &weekly, &achievement})
        for (const auto& [key, sum] : SumsByKey(*lists))
            if (const nlohmann::json* row = QuestRow(key)) {
                std::int64_t& most = claimed[tables::Int(*row, "_type").value_or(0)];
                most = std::max(most, sum);
            }
    work.KeepUnclaimedServerWork(q, claimed);
    if (dailyRolled) {
        // The reply now tells the client of the new day, so the next batch counts for the daily
        // list again.
        q["told_day"] = c.day;
        reply["is_quest_daily_refreshed"] = 1;
        reply["quest_date_daily_crypto"] = c.day;
        reply["quest_passed_time_daily"] = c.passedDay;
    }
    if (weeklyRolled) {
        q["told_week"] = c.week;
        reply["is_quest_weekly_refreshed"] = 1;
        reply["quest_date_weekly_crypto"] = c.week;
        reply["quest_passed_time_weekly"] = c.passedWeek;
    }
}

// Adds to a counter that the next TakeServerWork reads and sets to 0. It works before the quest
// lists exist, and the missions keep their own count.
void NoteServerMerge(Account& a) {
    nlohmann::json& q = FeatureRecord(a, "quest");
    q["server_merges"] = q.value("server_merges", std::int64_t{0}) + 1;
    NoteMissionServerMerge(a);
}

std::optional<std::int64_t> QuestWork::Of(std::int64_t type) const {
    switch (type) {
        case kProduction:
            return makes;
        case kCompose:
            // Ego merges are merges too. The ego carry is left out because unclaimed ego merges
            // are already in compose_carry, which is part of serverMerges; adding it would count
            // them twice.
            return SatAdd(SatAdd(merges, serverMerges), egoMerges);
        case kStageClear:
            return stages;
        case kGoldLevels:
            return goldLevels;
        case kSoulLevels:
            return soulLevels;
        case kBoxGet:
            return boxes;
        case kRebirthCount:
            return rebirths;
        case kEgoProduction:
            return EgoMergesToClaim();
        default:
            // None means the kind has no work limit, so AddDeltas leaves the sum as sent and only
            // the cap holds.
            return std::nullopt;
    }
}

std::int64_t QuestWork::EgoMergesToClaim() const {
    return SatAdd(egoMerges, egoCarry);
}

void QuestWork::TakeServerWork(nlohmann::json& record, const WeaponModel& model, std::int64_t seenRebirths) {
    const std::int64_t rebirthsNow = model.rebirthCount();
    const auto egos = static_cast<std::int64_t>(model.egos().size());
    // The new work is the growth since the last seen count plus what was left unclaimed: seen 5,
    // now 7 and a carry of 1 make 3. A count that fell adds nothing, and a record with no seen
    // count starts from the one passed in.
    rebirths = SatAdd(std::max<std::int64_t>(0, rebirthsNow - record.value("seen_rebirths", seenRebirths)),
                      Field(record, "rebirth_carry"));
    egoMerges = std::max<std::int64_t>(0, egos - record.value("seen_egos", egos));
    egoCarry = Field(record, "ego_carry");
    serverMerges = SatAdd(Field(record, "server_merges"), Field(record, "compose_carry"));
    // Moved only after the differences are taken. The same work is then not counted again by the
    // next request.
    record["seen_rebirths"] = rebirthsNow;
    record["seen_egos"] = egos;
    record["server_merges"] = 0;
}

void QuestWork::KeepUnclaimedServerWork(nlohmann::json& record,
                                        const std::map<std::int64_t, std::int64_t>& claimedByKind) const {
    const auto claimed = [&](std::int64_t kind) {
        // A kind no quest reported counts as 0 claimed, so all its server work is carried on.
        const auto it = claimedByKind.find(kind);
        return it == claimedByKind.end() ? std::int64_t{0} : std::max<std::int64_t>(0, it->second);
    };
    // A batch's own merges come with their progress; the server's part is claimed after them.
    const std::int64_t composeBeyondBatches = std::max<std::int64_t>(0, claimed(kCompose) - merges);
    // With 4 batch merges, 2 server merges, 1 ego merge and 5 claimed, 1 goes beyond the batches
    // and 3 - 1 = 2 are carried. The carries replace the old ones, which TakeServerWork already
    // added in.
    record["compose_carry"] =
        std::max<std::int64_t>(0, SatAdd(serverMerges, egoMerges) - composeBeyondBatches);
    // One ego merge can serve both kinds, so the larger claim is subtracted rather than the sum: 3
    // to claim, with claims of 1 and 2, leaves 1.
    record["ego_carry"] = std::max<std::int64_t>(
        0, EgoMergesToClaim() - std::max(claimed(kEgoProduction), claimed(kWeaponCollect)));
    record["rebirth_carry"] = std::max<std::int64_t>(0, rebirths - claimed(kRebirthCount));
}

// Must run before Of is asked for a limit, as the limits cover all batches of the request
// together.
void QuestWork::Add(const std::vector<QuestBatch>& batches) {
    for (const auto& b : batches) {
        makes = SatAdd(makes, b.makes);
        merges = SatAdd(merges, b.merges);
        stages = SatAdd(stages, b.stages);
        goldLevels = SatAdd(goldLevels, b.goldLevels);
        soulLevels = SatAdd(soulLevels, b.soulLevels);
        boxes = SatAdd(boxes, b.boxes);
    }
}

nlohmann::json& QuestRecord(State& state, Account& a) {
    // Every handler reaches the quests through this function, which may start or restart lists as
    // a side effect. The result refers to the account's own record, so changes made through it
    // stay.
    nlohmann::json& q = FeatureRecord(a, "quest");
    // The "dailys" list marks a started record; ApplyQuestBatches tests the same member.
    if (!q.contains("dailys")) {
        StartQuests(q);
        // The server's own counts bound the batches from the start of the record: a rebirth
        // or an ego merge made before the first batch counts as one made after it.
        const WeaponModel model = WeaponModel::Of(state, a);
        q["seen_rebirths"] = model.rebirthCount();
        q["seen_egos"] = static_cast<std::int64_t>(model.egos().size());
    }
    const Clock c = ClockOf(state);
    // Day and week are compared separately, so a new day leaves weekly progress alone. The told
    // stamps are not touched, which is how RefreshQuest and ApplyQuestBatches can still see that
    // the client has not heard of the roll.
    if (Field(q, "day") != c.day) {
        StartOver(q["dailys"]);
        q["day"] = c.day;
    }
    if (Field(q, "week") != c.week) {
        StartOver(q["weeklys"]);
        q["week"] = c.week;
    }
    return q;
}

}  // namespace devserver
