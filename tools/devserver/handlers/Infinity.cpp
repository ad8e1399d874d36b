// The co-op mode, per account: the daily info, random matching, the run's one report,
// the day missions, the two boxes and the ranking. The rooms are in InfinityRooms.cpp.
//
// Rules of this server (the client relies only on the replies):
//   - A server day gives 3 tickets and global value 1010954 help joins; "ticket_extra"
//     (from videos) stays until used and is taken after the day's tickets. The day's
//     stage and "take_day_mission" (-1: none taken today) start again each day.
//   - "is_refreshed" (with "infinity") when the server day changed since the account's
//     last daily info.
//   - Matching takes a ticket and hands out a bot or another account, never the player.
//   - A run's token ("play_crypto") is issued by the matching, the owner's room poll or
//     a normal join; only the account's last token is open, and it is reported once:
//     the identical report again answers the stored first reply, any other is refused.
//   - A report of stage s: s - 1 cleared stages need 1.3 s of entry plus, per stage, 1 s
//     of walk and the fight ceiling's shortest win over its monsters (each `_mon` row's
//     `_hp` + level x `_hp_ratio` at `_monlv` - 1, by `_mon_count`, and the boss) by the
//     player's team beside the partner's, within the day clock's time since the token
//     (past the table's last stage its last row repeats);
//     "play_time" at most that time + 2 s. Stones at most the `_crystal_count` of those
//     stages plus, per bonus stage passed, the largest of 1010997..1010999, in at most
//     s entries; marbles at most their `_marble_count`. "infinity_stone" is the claimed
//     stones; stones and marbles are credited as claimed, the day and best stage raised.
//   - Day mission n: n = the last taken + 1, 0..9, and the day's stage at least
//     1010963 + n; pays 1010974 + n stones. After a day change: -119011001 with "infinity".
//   - Boxes: "try_count" 1..100 boxes at 1011015 (box 1) or 1011016 (box 2) stones each;
//     box 2 from the best stage 1011012. A box gives one normal weapon of the fifth
//     (box 1) or tenth (box 2) grade.
//   - Ranking: accounts and bots by best stage (bots' from their id), the first 50 rows.
//
// Control action (POST /__control, device_id or player_id; a refusal is HTTP 400):
//   infinity_state [ticket=0.. ticket_extra=0.. help_remain=0.. stage_day=0..
//                   stage_best=0.. take_day_mission=-1..9]
//     -> {"status": 1, the daily info's keys, "play_crypto" (0 when none is open)}
#include "Infinity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "FightBounds.h"
#include "OtherPlayers.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadRequest = -119001001;
constexpr std::int64_t kBadClear = -119008001;
constexpr std::int64_t kMissionRefused = -119011002;
constexpr std::int64_t kBoxRefused = -119012001;

constexpr std::int32_t kDailyTickets = 3;
constexpr std::int64_t kHelpJoinsKey = 1010954;
constexpr std::int64_t kMissionStageKey = 1010963, kMissionRewardKey = 1010974;
constexpr std::int32_t kMissions = 10;
constexpr std::array<std::int64_t, 3> kBonusStoneKeys = {1010997, 1010998, 1010999};
constexpr std::int64_t kBox1PriceKey = 1011015, kBox2PriceKey = 1011016, kBox2StageKey = 1011012;
constexpr std::int64_t kMostBoxes = 100;
constexpr std::int32_t kBox1Index = 4, kBox2Index = 9;  // the fifth and the tenth grade
constexpr double kEntrySeconds = 1.3, kWalkSeconds = 1.0, kPlayTimeSlack = 2.0;
constexpr std::size_t kKeptClears = 8;
constexpr std::size_t kRankingRows = 50;

std::int64_t G(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

std::int64_t I(const nlohmann::json& r, const char* key) {
    return r.value(key, std::int64_t{0});
}

// The server day as text, "yyyy-MM-dd" (UTC).
std::string DayText(std::int64_t day) {
    const std::time_t at = static_cast<std::time_t>(day * 86400);
    std::tm tm{};
    gmtime_r(&at, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// The stage rows by stage number (index 0 unused): monsters' HP, stones, marbles, bonus.
struct StageRow {
    std::int64_t hp = 0, stones = 0, marbles = 0;
    bool bonus = false;
};

std::int64_t MonsterHp(std::int64_t key, std::int64_t level) {
    const nlohmann::json* row = tables::RowWhere("_104_enemy", "_key", key);
    if (!row) return 0;
    const double hp =
        static_cast<double>(tables::Int(*row, "_hp").value_or(0)) +
        static_cast<double>(level) * static_cast<double>(tables::Int(*row, "_hp_ratio").value_or(0));
    return hp >= 9.2e18 ? INT64_MAX : static_cast<std::int64_t>(std::max(0.0, hp));
}

const std::vector<StageRow>& Stages() {
    static const std::vector<StageRow> rows = [] {
        std::vector<StageRow> out(1);
        for (const auto& row : tables::Rows("_138_room_infinite")) {
            const std::int64_t key = tables::Int(row, "_key").value_or(0);
            if (key != static_cast<std::int64_t>(out.size())) break;  // stages are numbered 1, 2, ...
            StageRow s;
            const std::int64_t level = std::max<std::int64_t>(0, tables::Int(row, "_monlv").value_or(1) - 1);
            const nlohmann::json none = nlohmann::json::array();
            const auto& mons = row.contains("_mon") ? row.at("_mon") : none;
            const auto& counts = row.contains("_mon_count") ? row.at("_mon_count") : none;
            double hp = 0;
            for (std::size_t i = 0; i < mons.size() && i < counts.size(); ++i) {
                if (!mons[i].is_number_integer() || !counts[i].is_number_integer()) continue;
                hp += static_cast<double>(MonsterHp(mons[i].get<std::int64_t>(), level)) *
                      static_cast<double>(std::max<std::int64_t>(0, counts[i].get<std::int64_t>()));
            }
            if (const std::int64_t boss = tables::Int(row, "_boss").value_or(0); boss != 0)
                hp += static_cast<double>(MonsterHp(boss, level));
            s.hp = hp >= 9.2e18 ? INT64_MAX : static_cast<std::int64_t>(hp);
            s.stones = std::max<std::int64_t>(0, tables::Int(row, "_crystal_count").value_or(0));
            s.marbles = std::max<std::int64_t>(0, tables::Int(row, "_marble_count").value_or(0));
            s.bonus = tables::Int(row, "_is_bonus").value_or(0) == 1;
            out.push_back(s);
        }
        return out;
    }();
    return rows;
}

std::int64_t BonusStones() {
    std::int64_t most = 0;
    for (std::int64_t key : kBonusStoneKeys) most = std::max(most, G(key));
    return most;
}

// The record: "day", "ticket", "ticket_extra", "help_remain", "stage_day", "stage_best",
// "take_day_mission", "info_day" (the day of the last daily info sent), "run" {"crypto",
// "at", "partner", "used"}, "clears" [{"crypto", "request", "reply"}] (the last few).
nlohmann::json& Record(State& state, Account& a) {
    nlohmann::json& r = FeatureRecord(a, "infinity");
    const std::int64_t today = ServerDay(state);
    if (!r.contains("day") || !r.contains("help_remain")) {
        r = {{"day", today},           {"ticket", kDailyTickets},
             {"ticket_extra", 0},      {"help_remain", G(kHelpJoinsKey)},
             {"stage_day", 0},         {"stage_best", 0},
             {"take_day_mission", -1}, {"info_day", -1},
             {"run", nullptr},         {"clears", nlohmann::json::array()}};
    }
    if (I(r, "day") != today) {
        r["day"] = today;
        r["ticket"] = kDailyTickets;
        r["help_remain"] = G(kHelpJoinsKey);
        r["stage_day"] = 0;
        r["take_day_mission"] = -1;
    }
    return r;
}

Json Info(State& state, nlohmann::json& r) {
    r["info_day"] = ServerDay(state);
    return Json{{"ticket", I(r, "ticket")},
                {"ticket_extra", I(r, "ticket_extra")},
                {"ticket_max", kDailyTickets},
                {"help_remain", I(r, "help_remain")},
                {"is_chance_up", false},
                {"stage_day", I(r, "stage_day")},
                {"stage_best", I(r, "stage_best")},
                {"take_day_mission", I(r, "take_day_mission")},
                {"cur_day", DayText(ServerDay(state))}};
}

std::optional<std::int64_t> IntField(const Call& call, const char* key) {
    auto it = call.request.find(key);
    if (it == call.request.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

}  // namespace

nlohmann::json& InfinityRecord(State& state, Account& account) {
    return Record(state, account);
}

Json InfinityDailyInfo(State& state, Account& account) {
    return Info(state, Record(state, account));
}

bool InfinityHasTicket(State& state, Account& account) {
    const nlohmann::json& r = Record(state, account);
    return I(r, "ticket") + I(r, "ticket_extra") > 0;
}

bool InfinityTakeTicket(State& state, Account& account) {
    nlohmann::json& r = Record(state, account);
    if (I(r, "ticket") > 0) {
        r["ticket"] = I(r, "ticket") - 1;
        return true;
    }
    if (I(r, "ticket_extra") > 0) {
        r["ticket_extra"] = I(r, "ticket_extra") - 1;
        return true;
    }
    return false;
}

bool InfinityTakeHelpJoin(State& state, Account& account) {
    nlohmann::json& r = Record(state, account);
    if (I(r, "help_remain") <= 0) return false;
    r["help_remain"] = I(r, "help_remain") - 1;
    return true;
}

void AddInfinityTicket(State& state, Account& account) {
    nlohmann::json& r = Record(state, account);
    r["ticket_extra"] = I(r, "ticket_extra") + 1;
}

std::int64_t InfinityBestStage(const Account& account) {
    auto it = account.features.find("infinity");
    return it != account.features.end() && it->is_object() ? it->value("stage_best", std::int64_t{0}) : 0;
}

void PutInfinityRefresh(State& state, Account& account, Json& body) {
    nlohmann::json& r = Record(state, account);
    const bool refreshed = I(r, "info_day") != ServerDay(state);
    body["is_refreshed"] = refreshed;
    if (refreshed) body["infinity"] = Info(state, r);
}

std::optional<Json> InfinityPartnerRecord(State& state, std::int64_t playerId) {
    auto record = OtherPlayerRecordOf(state, playerId);
    if (!record) return std::nullopt;
    std::int64_t best = 0;
    if (playerId >= kFirstBotId) {
        best = 1 + (playerId * 7919) % 60;
    } else if (const Account* other = Accounts::Of(state).Find(playerId)) {
        best = InfinityBestStage(*other);
    }
    (*record)["player_info"]["infinity_stage_best"] = best;
    return record;
}

std::int32_t InfinityIssueRun(State& state, Account& account, std::int64_t partnerId) {
    WeaponModel model = WeaponModel::Of(state, account);
    const auto crypto = static_cast<std::int32_t>(1 + model.Draw(0x7fffffffULL - 1));
    model.Store(account);
    nlohmann::json& r = Record(state, account);
    r["run"] = {{"crypto", crypto}, {"at", DayClockNow(state)}, {"partner", partnerId}, {"used", false}};
    return crypto;
}

namespace {

Reply GetInfinity(Call& call, Account& a) {
    Json body = Json::object();
    body["status"] = 1;
    body["infinity_info"] = InfinityDailyInfo(call.state, a);
    return Reply::Ok(std::move(body));
}

Reply Matching(Call& call, Account& a) {
    if (!InfinityHasTicket(call.state, a)) return StatusReply(kInfinityNoTicket);
    const auto others = OtherPlayers(call.state, a.playerId);
    if (others.empty()) return StatusReply(kInfinityNoPartner);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const OtherPlayer& pick = others[model.Draw(others.size())];
    model.Store(a);
    auto partner = InfinityPartnerRecord(call.state, pick.playerId);
    if (!partner) return StatusReply(kInfinityNoPartner);
    InfinityTakeTicket(call.state, a);
    Json body = Json::object();
    body["status"] = 1;
    body["play_crypto"] = InfinityIssueRun(call.state, a, pick.playerId);
    body["partnerInfo"] = std::move(*partner);
    PutInfinityRefresh(call.state, a, body);
    return Reply::Ok(std::move(body));
}

// The fields of a report, as sent; none when one is missing or of the wrong kind.
struct Report {
    std::int64_t crypto = 0, stage = 0, marbles = 0, playTime = 0;
    std::vector<std::int64_t> stones;
    Json request;
};

std::optional<Report> ReadReport(const Call& call) {
    Report r;
    const auto crypto = IntField(call, "play_crypto"), stage = IntField(call, "stage"),
               marbles = IntField(call, "infinityMarble"), playTime = IntField(call, "play_time");
    auto stones = call.request.find("infinityStones");
    if (!crypto || !stage || !marbles || !playTime || stones == call.request.end() || !stones->is_array())
        return std::nullopt;
    for (const auto& s : *stones) {
        if (!s.is_number_integer() || s.get<std::int64_t>() < 0) return std::nullopt;
        r.stones.push_back(s.get<std::int64_t>());
    }
    if (*stage < 1 || *marbles < 0 || *playTime < 0) return std::nullopt;
    r.crypto = *crypto;
    r.stage = *stage;
    r.marbles = *marbles;
    r.playTime = *playTime;
    r.request =
        Json{{"stage", r.stage}, {"stones", *stones}, {"marbles", r.marbles}, {"play_time", r.playTime}};
    return r;
}

// Why the report is more than the run could have made, or none.
std::optional<std::string> ReportRefusal(State& state, Account& a, const nlohmann::json& run,
                                         const Report& rep) {
    const auto& stages = Stages();
    const std::int64_t cleared = rep.stage - 1;
    if (stages.size() < 2 && cleared > 0) return "no stages";
    // The mode is endless: past the table's last stage its last row repeats.
    const auto rowOf = [&stages](std::int64_t s) -> const StageRow& {
        return stages[static_cast<std::size_t>(
            std::min<std::int64_t>(s, static_cast<std::int64_t>(stages.size()) - 1))];
    };
    const double elapsed = DayClockNow(state) - run["at"].get<double>();
    if (static_cast<double>(rep.playTime) > elapsed + kPlayTimeSlack)
        return "play_time past the server's time";
    if (cleared > 0) {
        FightTeam team = FightTeamOf(state, a, {.countGoldLevel = true});
        if (auto partner = OtherPlayerRecordOf(state, run["partner"].get<std::int64_t>())) {
            const FightTeam theirs = FightTeamOfRecord(*partner, {.accountLevel = team.accountLevel}, 1);
            team.damagePerSecond += theirs.damagePerSecond;
        }
        double least = kEntrySeconds;
        for (std::int64_t s = 1; s <= cleared; ++s) {
            least += kWalkSeconds + ShortestWin(team, rowOf(s).hp);
            if (!(least <= elapsed)) break;  // an endless claim stops as soon as it is too long
        }
        if (!(least <= elapsed)) return "the stages take longer than the server's time";
    }
    if (static_cast<std::int64_t>(rep.stones.size()) > rep.stage) return "more stone entries than stages";
    std::int64_t mostStones = 0, mostMarbles = 0;
    for (std::int64_t s = 1; s <= cleared; ++s) {
        const StageRow& row = rowOf(s);
        mostStones += row.stones + (row.bonus ? BonusStones() : 0);
        mostMarbles += row.marbles;
    }
    std::int64_t stones = 0;
    for (std::int64_t s : rep.stones) {
        if (s > mostStones - stones) return "more stones than the stages give";
        stones += s;
    }
    if (rep.marbles > mostMarbles) return "more marbles than the stages give";
    return std::nullopt;
}

Reply Clear(Call& call, Account& a) {
    const auto rep = ReadReport(call);
    if (!rep) return StatusReply(kBadRequest);
    nlohmann::json& r = Record(call.state, a);
    for (const auto& kept : r["clears"])
        if (kept["crypto"].get<std::int64_t>() == rep->crypto)
            return kept["request"] == nlohmann::json(rep->request) ? Reply::Ok(kept["reply"])
                                                                   : StatusReply(kBadClear);
    const nlohmann::json& run = r["run"];
    if (!run.is_object() || run["crypto"].get<std::int64_t>() != rep->crypto || run["used"].get<bool>())
        return StatusReply(kBadClear);
    if (ReportRefusal(call.state, a, run, *rep)) return StatusReply(kBadClear);

    std::int64_t stones = 0;
    for (std::int64_t s : rep->stones) stones += s;
    WeaponModel model = WeaponModel::Of(call.state, a);
    (void)model.SetCurrency("infinity_stone", model.Currency("infinity_stone").value_or(0) + stones);
    (void)model.SetCurrency("infinity_marble", model.Currency("infinity_marble").value_or(0) + rep->marbles);
    model.Store(a);
    r["stage_day"] = std::max(I(r, "stage_day"), rep->stage);
    r["stage_best"] = std::max(I(r, "stage_best"), rep->stage);
    r["run"]["used"] = true;
    Json body = Json::object();
    body["status"] = 1;
    body["infinity_stone"] = stones;
    r["clears"].push_back({{"crypto", rep->crypto}, {"request", rep->request}, {"reply", body}});
    if (r["clears"].size() > kKeptClears) r["clears"].erase(r["clears"].begin());
    return Reply::Ok(std::move(body));
}

Reply DayMission(Call& call, Account& a) {
    const auto n = IntField(call, "mission_num");
    if (!n) return StatusReply(kBadRequest);
    nlohmann::json& r = Record(call.state, a);
    if (I(r, "info_day") != ServerDay(call.state)) {
        Reply reply = StatusReply(kInfinityDayChanged);
        reply.body["infinity"] = Info(call.state, r);
        return reply;
    }
    if (*n != I(r, "take_day_mission") + 1 || *n < 0 || *n >= kMissions) return StatusReply(kMissionRefused);
    if (I(r, "stage_day") < G(kMissionStageKey + *n)) return StatusReply(kMissionRefused);
    const std::int64_t add = G(kMissionRewardKey + *n);
    WeaponModel model = WeaponModel::Of(call.state, a);
    if (!model.SetCurrency("infinity_stone", model.Currency("infinity_stone").value_or(0) + add))
        return StatusReply(kMissionRefused);
    model.Store(a);
    r["take_day_mission"] = *n;
    Json body = Json::object();
    body["status"] = 1;
    body["addInfinityStone"] = add;
    return Reply::Ok(std::move(body));
}

Reply Box(Call& call, Account& a, bool second) {
    const auto count = IntField(call, "try_count");
    if (!count || *count < 1 || *count > kMostBoxes) return StatusReply(kBadRequest);
    nlohmann::json& r = Record(call.state, a);
    if (second && I(r, "stage_best") < G(kBox2StageKey)) return StatusReply(kBoxRefused);
    const std::int64_t price = *count * G(second ? kBox2PriceKey : kBox1PriceKey);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::int64_t held = model.Currency("infinity_stone").value_or(0);
    if (held < price) return StatusReply(kBoxRefused);
    if (!model.SetCurrency("infinity_stone", held - price) ||
        !model.GrantNormalReward(second ? kBox2Index : kBox1Index, *count))
        return StatusReply(kBoxRefused);
    model.Store(a);
    Json body = Json::object();
    body["status"] = 1;
    if (second) {
        body["addWeaponNor_9"] = *count;
        body["addWeaponNor_9_Shine"] = 0;
    } else {
        body["addWeaponNor_4"] = *count;
        for (const char* key : {"addWeaponNor_5", "addWeaponNor_6", "addWeaponNor_7", "addWeaponNor_8"})
            body[key] = 0;
    }
    return Reply::Ok(std::move(body));
}

Reply Box1(Call& call, Account& a) {
    return Box(call, a, false);
}
Reply Box2(Call& call, Account& a) {
    return Box(call, a, true);
}

Reply Ranking(Call& call, Account& a) {
    struct Row {
        std::int64_t id;
        std::string name;
        std::int64_t best;
    };
    std::vector<Row> rows;
    Record(call.state, a);
    for (const OtherPlayer& p : OtherPlayers(call.state, 0)) {
        std::int64_t best = 1 + (p.playerId * 7919) % 60;
        if (!p.bot) {
            const Account* other = Accounts::Of(call.state).Find(p.playerId);
            best = other ? InfinityBestStage(*other) : 0;
        }
        rows.push_back({p.playerId, p.name, best});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.best > y.best; });
    Json list = Json::array();
    std::int32_t mine = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == a.playerId) mine = static_cast<std::int32_t>(i + 1);
        if (i >= kRankingRows) continue;
        Json row = {{"ranking", i + 1},
                    {"player_name", rows[i].name},
                    {"player_level", 1},
                    {"stage_best", rows[i].best}};
        if (auto record = OtherPlayerRecordOf(call.state, rows[i].id))
            row["player_level"] = (*record)["player_info"].value("player_level", 1);
        list.push_back(std::move(row));
    }
    Json body = Json::object();
    body["status"] = 1;
    body["rankInfos"] = std::move(list);
    body["lastRanking"] = static_cast<std::int32_t>(rows.size());
    body["myRanking"] = mine;
    return Reply::Ok(std::move(body));
}

Reply StateControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    nlohmann::json& r = Record(state, *a);
    nlohmann::json changed = r;
    for (const char* key :
         {"ticket", "ticket_extra", "help_remain", "stage_day", "stage_best", "take_day_mission"}) {
        const std::int64_t least = std::string_view(key) == "take_day_mission" ? -1 : 0;
        const std::int64_t most = std::string_view(key) == "take_day_mission" ? kMissions - 1 : 1'000'000;
        if (!engine::net::FindField(form, key)) continue;
        auto v = ControlWhole(form, key, 0, least, most);
        if (!v)
            return Reply::Error(400, std::string("infinity_state: ") + key + " must be " +
                                         std::to_string(least) + " to " + std::to_string(most));
        changed[key] = *v;
    }
    r = std::move(changed);
    Reply reply = StatusReply(1);
    const nlohmann::json saved = r["info_day"];
    const Json info = Info(state, r);
    for (auto it = info.begin(); it != info.end(); ++it) reply.body[it.key()] = *it;
    r["info_day"] = saved;  // a look is no daily info the client received
    const bool open = r["run"].is_object() && !r["run"]["used"].get<bool>();
    reply.body["play_crypto"] = open ? r["run"]["crypto"].get<std::int64_t>() : 0;
    return reply;
}

Registration getInfinity{"/get_infinity", &Authed<&GetInfinity>};
Registration matching{"/infinity_random_matching", &Authed<&Matching>};
Registration clear{"/infinity_room_clear", &Authed<&Clear>};
Registration dayMission{"/take_infinity_day_mission", &Authed<&DayMission>};
Registration box1{"/take_infinity_box_1", &Authed<&Box1>};
Registration box2{"/take_infinity_box_2", &Authed<&Box2>};
Registration ranking{"/get_infinity_ranking", &Authed<&Ranking>};
ControlAction infinityState{"infinity_state", &StateControl};

}  // namespace

}  // namespace devserver
