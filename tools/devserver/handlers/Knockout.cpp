// The knockout tournament, per account. The server holds the bracket and settles every
// round; the client fights only its own match and reports the outcome, which is bound
// here to a begun game and to what the account's team could have done since.
//
// Rules of this server (the client relies only on the replies):
//   - Server value 11 of the account at 0 closes the tournament: every request is refused
//     (it is 1 unless a setting or the server_value control says otherwise).
//   - Tickets: at most 1011054 held by the day's fill, filled up to it at each server day
//     change (bought ones above it are kept); 1011056 purchases a day, the day's last at
//     1011058 gems, the others at 1011057.
//   - make: no run in progress and a ticket, which it takes. The bracket holds the player
//     and 63 others drawn from the population (fewer than 63 refuses), in drawn slots
//     1..64. The winner of the pair (2k-1, 2k) of a round holds slot k of the next round.
//   - begin: a run in progress with an opponent, and a match allowed: no loss yet, or the
//     one loss with the retry bought. A begin while a game is open restarts its clock.
//   - process ("is_win" 0 or 1) needs the open begun game; a win also needs 3 s (the
//     match-start panel) + 3 s (the match's entry and end) + the fight ceiling's shortest
//     win over the opponent's team since the begin. A win settles the round: every other
//     pair goes to the stronger team (maximum HP x damage per second), except that the pair
//     goes to the weaker when (seed ^ bracket x 1000003 ^ round x 4099 ^ pair) % 4 is 0, the
//     seed being the server's (--seed). It pays the round's points 1011059 + r (r = 0 for
//     the round of 64 ... 5 for the final) plus the level bonus (1011107 below level 50,
//     1011108 below 100, else 1011109) into current_score and total_score. Winning the
//     final ends the run (game_state 0, current_stage 0): the client sends no finish
//     after a victory. A loss raises lose_count; a second loss ends the run (game_state 0)
//     too, since no match is left. The first reply of a begun game is kept: the same
//     outcome again answers it, the other is refused.
//   - retry: after the first loss (lose_count 1), once per run, for 1011083 gems.
//   - finish: ends a run in progress (game_state 0), or closes a run that a victory or a
//     second loss ended; once per run.
//   - The week is the league's (weeks of the day clock, "server_week"): at a new week every
//     account that made a run in the ended week is ranked by total_score (ties by player
//     id), its result kept for claim_reward, and total_score starts again at 0.
//   - claim_reward hands out the kept results once, each with a mail of its tier's gems
//     (1011084 + d) and honour (1011095 + d): d 0 for rank 1, 1 for 2..5, 2 for 6..20, then
//     by p = rank / player_count x 100 in single precision: 3 for p <= 5, 4 <= 10, 5 <= 30,
//     6 <= 50, 7 <= 70, 8 <= 80, 9 <= 90, else 10.
//   - Shop: four offers drawn from `_142_PVP_KnockoutStage_Shop` each server day (the row's
//     goods and price). A buy names the offer by "item_type" and "item_count": the first
//     unsold offer of exactly that pair, paid from current_score, its goods granted here.
//     Once the day turned, or before the day's list was fetched, a buy answers -112012001.
//   - set_deck: an owned ego weapon's id into slot 0..5.
//   - The records carry 32-bit numbers: a bot's id is sent as 2000000000 + its index.
//
// Control actions (POST /__control, device_id or player_id; a refusal is HTTP 400):
//   knockout_state [ticket=0..1000 buy_remain=0..1000 current_score=0.. total_score=0..
//                   current_stage=64|32|16|8|4|2|0 lose_count=0..2 use_retry_gem=0..1]
//     current_stage moves a run in progress forward to that round, the player winning each
//     round on the way (the other pairs settled as a win settles them; 0: the final won);
//     lose_count and use_retry_gem set the run's flags. Scores are not paid on the way.
//     -> {"status": 1, "record": the account's tournament record, "shortest_win": the
//         seconds a win over the current opponent needs after its begin (absent without one)}
//   knockout_shop rows=KEY[,KEY...] (rows of _142_PVP_KnockoutStage_Shop, at most 8): today's
//       offers in that order, not yet fetched -> {"status": 1, "offers"}
//   knockout_result rank=1.. player_count=RANK.. [score=0..]: a finished week's result kept
//       for claim_reward, as a week's roll keeps it -> {"status": 1, "results"}
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "FightBounds.h"
#include "MailGrants.h"
#include "OtherPlayers.h"
#include "State.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int64_t kClosed = -112011001;
constexpr std::int64_t kRefused = -112011002;
constexpr std::int64_t kNoTicket = -112011003;
constexpr std::int64_t kNotEnoughGems = -112011004;
constexpr std::int64_t kTooFewEntrants = -112011005;
constexpr std::int64_t kBadProcess = -112011006;
constexpr std::int64_t kBadRange = -112011007;
constexpr std::int64_t kShopListChanged = -112012001;
constexpr std::int64_t kNoSuchOffer = -112012002;
constexpr std::int64_t kNotEnoughPoints = -112012003;
constexpr std::int64_t kGoodsRefused = -112012004;

constexpr std::int64_t kWeek = 7 * 86400;
constexpr std::int32_t kEntries = 64;
constexpr std::array<std::int32_t, 6> kRounds{64, 32, 16, 8, 4, 2};
constexpr double kStartPanel = 3.0, kEntryAndEnd = 3.0;
constexpr std::int32_t kOffersPerDay = 4;
constexpr std::int32_t kMostRankRows = 100;
constexpr const char* kShopTable = "_142_PVP_KnockoutStage_Shop";

std::int64_t G(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

std::int64_t Week(State& state) {
    return static_cast<std::int64_t>(std::floor(DayClockNow(state) / static_cast<double>(kWeek)));
}

std::size_t RoundIndex(std::int32_t stage) {
    for (std::size_t i = 0; i < kRounds.size(); ++i)
        if (kRounds[i] == stage) return i;
    return kRounds.size();
}

std::string HistoryKey(std::int32_t stage) {
    return "entry_history" + std::to_string(stage);
}

std::int64_t Int(const nlohmann::json& j, const char* key) {
    return j.value(key, std::int64_t{0});
}

// The account's tournament record with defaults; the day's fill applied. The week's roll
// is RecordOf's.
nlohmann::json& Base(State& state, Account& a) {
    nlohmann::json& r = FeatureRecord(a, "knockout");
    const auto def = [&](const char* key, nlohmann::json v) {
        if (!r.contains(key)) r[key] = std::move(v);
    };
    def("ticket", G(1011054));
    def("fill_day", ServerDay(state));
    def("buy_remain", G(1011056));
    def("play_count", 0);
    def("win_count", 0);
    def("game_state", 0);
    def("current_stage", 0);
    def("lose_count", 0);
    def("use_retry_gem", 0);
    def("current_score", 0);
    def("total_score", 0);
    def("join_date", std::string());
    def("brackets", 0);
    def("bracket", nlohmann::json::array());
    def("games", 0);
    def("open_game", false);
    def("week_made", false);
    def("results", nlohmann::json::array());
    if (Int(r, "fill_day") != ServerDay(state)) {
        r["fill_day"] = ServerDay(state);
        r["ticket"] = std::max(Int(r, "ticket"), G(1011054));
        r["buy_remain"] = G(1011056);
    }
    return r;
}

// The tier of a finished week's place, 0 to 10.
std::int32_t RewardTier(std::int32_t rank, std::int32_t count) {
    if (rank == 1) return 0;
    if (rank >= 2 && rank <= 5) return 1;
    if (rank >= 6 && rank <= 20) return 2;
    const float p =
        count > 0 ? std::clamp(static_cast<float>(rank) / static_cast<float>(count) * 100.0f, 0.0f, 100.0f)
                  : 100.0f;
    constexpr std::array<float, 7> kBounds{5, 10, 30, 50, 70, 80, 90};
    for (std::size_t k = 0; k < kBounds.size(); ++k)
        if (p <= kBounds[k]) return 3 + static_cast<std::int32_t>(k);
    return 10;
}

struct Ranked {
    Account* account;
    std::int64_t score;
};

// The accounts ranked in `week`, best first.
std::vector<Ranked> RankedIn(State& state, std::int64_t week) {
    std::vector<Ranked> out;
    for (const OtherPlayer& p : OtherPlayers(state, 0)) {
        if (p.bot) continue;
        Account* a = Accounts::Of(state).ById(p.playerId);
        if (!a || !a->features.contains("knockout")) continue;
        const nlohmann::json& r = FeatureRecord(*a, "knockout");
        if (r.value("week", week - 1) != week || !r.value("week_made", false)) continue;
        out.push_back({a, Int(r, "total_score")});
    }
    std::stable_sort(out.begin(), out.end(), [](const Ranked& x, const Ranked& y) {
        return x.score != y.score ? x.score > y.score : x.account->playerId < y.account->playerId;
    });
    return out;
}

// A new week closes the ended ones for every account with a tournament record.
void RollWeek(State& state) {
    const std::int64_t now = Week(state);
    std::set<std::int64_t> ended;
    for (const OtherPlayer& p : OtherPlayers(state, 0)) {
        if (p.bot) continue;
        Account* a = Accounts::Of(state).ById(p.playerId);
        if (!a || !a->features.contains("knockout")) continue;
        const nlohmann::json& r = FeatureRecord(*a, "knockout");
        if (r.contains("week") && Int(r, "week") < now) ended.insert(Int(r, "week"));
    }
    for (const std::int64_t week : ended) {
        const auto ranked = RankedIn(state, week);
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            nlohmann::json& r = FeatureRecord(*ranked[i].account, "knockout");
            const std::int64_t id = Int(r, "result_ids") + 1;
            r["result_ids"] = id;
            r["results"].push_back(
                {{"id", id},
                 {"rank", static_cast<std::int64_t>(i) + 1},
                 {"player_id", ranked[i].account->playerId},
                 {"score", ranked[i].score},
                 {"player_count", static_cast<std::int64_t>(ranked.size())},
                 {"regdate", engine::time::ToDateTimeText(engine::time::ToUtc(DayClockSeconds(state)))}});
        }
    }
    for (const OtherPlayer& p : OtherPlayers(state, 0)) {
        if (p.bot) continue;
        Account* a = Accounts::Of(state).ById(p.playerId);
        if (!a || !a->features.contains("knockout")) continue;
        nlohmann::json& r = FeatureRecord(*a, "knockout");
        if (r.contains("week") && Int(r, "week") < now) {
            r["week"] = now;
            r["total_score"] = 0;
            r["week_made"] = false;
        }
    }
}

nlohmann::json& RecordOf(State& state, Account& a) {
    nlohmann::json& r = Base(state, a);
    if (!r.contains("week")) r["week"] = Week(state);
    if (Int(r, "week") < Week(state)) RollWeek(state);
    return r;
}

bool Open(Account& a) {
    return ServerValue(a, 11).value_or(1) != 0;
}

Json Information(Account& a, const nlohmann::json& r) {
    Json info = Json::object();
    info["id"] = a.playerId;
    for (const char* key : {"ticket", "play_count", "win_count", "game_state", "current_stage", "lose_count",
                            "use_retry_gem", "current_score", "total_score"})
        info[key] = r[key];
    if (!r["join_date"].get<std::string>().empty()) info["join_date"] = r["join_date"];
    info["remain_buying_ticket"] = r["buy_remain"];
    info["begin_game"] = r["open_game"].get<bool>() ? 1 : 0;
    return info;
}

// An entrant's id as the tournament's records carry it, a 32-bit number: bots' ids lie
// far above that range and are sent from kBotIdsSentFrom on.
constexpr std::int64_t kBotIdsSentFrom = 2'000'000'000;
std::int64_t SentId(std::int64_t playerId) {
    return playerId >= kFirstBotId ? kBotIdsSentFrom + (playerId - kFirstBotId) : playerId;
}

// The slot of the owner's entry in the round being played; 0 when it is out.
std::int32_t SlotOf(const nlohmann::json& entry, std::int32_t stage) {
    return stage > 0 ? entry.value(HistoryKey(stage), 0) : 0;
}

Json Bracket(Account& a, const nlohmann::json& r) {
    const std::int32_t stage = r["current_stage"].get<std::int32_t>();
    Json out = Json::array();
    for (const auto& e : r["bracket"]) {
        Json p = Json::object();
        p["id"] = e["id"];
        p["player_id"] = a.playerId;
        p["stage"] = stage;
        p["entry_no"] = stage > 0 ? SlotOf(e, stage) : (e.value("champion", false) ? 1 : 0);
        p["entry_id"] = SentId(Int(e, "entry_id"));
        p["entry_level"] = e["entry_level"];
        p["entry_name"] = e["entry_name"];
        p["winner"] = e.value("champion", false) ? 1 : 0;
        p["played"] = 0;
        for (const std::int32_t round : kRounds) p[HistoryKey(round)] = e.value(HistoryKey(round), 0);
        out.push_back(std::move(p));
    }
    return out;
}

// The ranking row of an account in the running week (rank 0 when it is not ranked).
Json RankRow(State& state, Account& a, const std::vector<Ranked>& ranked) {
    const nlohmann::json& r = FeatureRecord(a, "knockout");
    std::int64_t rank = 0;
    for (std::size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i].account == &a) rank = static_cast<std::int64_t>(i) + 1;
    const WeaponModel m = WeaponModel::Of(state, a);
    std::string guild;
    if (a.features.contains("guild")) guild = FeatureRecord(a, "guild").value("guild_name", std::string());
    return {{"rank", rank},
            {"player_id", a.playerId},
            {"player_level", WeaponModel::AccountLevelAt(m.stageBest())},
            {"player_name", a.name},
            {"score", Int(r, "total_score")},
            {"rank_max", static_cast<std::int64_t>(ranked.size())},
            {"guild_name", guild},
            {"play_count", Int(r, "play_count")},
            {"win_count", Int(r, "win_count")}};
}

const nlohmann::json* OwnerEntry(Account& a, const nlohmann::json& r) {
    for (const auto& e : r["bracket"])
        if (Int(e, "entry_id") == a.playerId) return &e;
    return nullptr;
}

// The entry the owner meets in the round being played; none once it is out or the run ended.
const nlohmann::json* OpponentEntry(Account& a, const nlohmann::json& r) {
    const std::int32_t stage = r["current_stage"].get<std::int32_t>();
    const nlohmann::json* mine = OwnerEntry(a, r);
    if (!mine || r["game_state"] != 1 || RoundIndex(stage) == kRounds.size()) return nullptr;
    const std::int32_t slot = SlotOf(*mine, stage);
    if (slot < 1) return nullptr;
    const std::int32_t other = slot % 2 == 1 ? slot + 1 : slot - 1;
    for (const auto& e : r["bracket"])
        if (SlotOf(e, stage) == other) return &e;
    return nullptr;
}

std::optional<Json> CompetitorInfo(State& state, Account& a, const nlohmann::json& r) {
    const nlohmann::json* e = OpponentEntry(a, r);
    if (!e) return std::nullopt;
    const std::int64_t id = Int(*e, "entry_id");
    auto record = OtherPlayerRecordOf(state, id);
    if (!record) return std::nullopt;
    Account* other = Accounts::Of(state).ById(id);
    if (other && other->features.contains("knockout")) {
        (*record)["knockout_stage_rank"] = RankRow(state, *other, RankedIn(state, Week(state)));
    } else {
        (*record)["knockout_stage_rank"] = {{"rank", 0},
                                            {"player_id", SentId(id)},
                                            {"player_level", Int(*e, "entry_level")},
                                            {"player_name", (*e)["entry_name"]},
                                            {"score", 0},
                                            {"rank_max", 0},
                                            {"guild_name", ""},
                                            {"play_count", 0},
                                            {"win_count", 0}};
    }
    return record;
}

// The four tournament keys of make, get-info and process-game.
Json Tournament(State& state, Account& a, const nlohmann::json& r) {
    Json body = Json::object();
    body["status"] = 1;
    body["knockoutstageinfo"] = Information(a, r);
    body["knockoutstages"] = Bracket(a, r);
    body["rank"] = RankRow(state, a, RankedIn(state, Week(state)));
    if (auto info = CompetitorInfo(state, a, r))
        body["competitor_info"] = std::move(*info);
    else
        body["competitor_info"] = nullptr;
    return body;
}

Reply InfoReply(Account& a, const nlohmann::json& r) {
    Json body = Json::object();
    body["status"] = 1;
    body["knockoutstageinfo"] = Information(a, r);
    return Reply::Ok(std::move(body));
}

// The team strength the other pairs are settled by.
double Strength(State& state, std::int64_t playerId) {
    auto record = OtherPlayerRecordOf(state, playerId);
    if (!record) return 0;
    const FightTeam t = FightTeamOfRecord(*record, {.pvp = true}, 1);
    return static_cast<double>(t.maxHp) * t.damagePerSecond;
}

FightTeam OwnTeam(State& state, Account& a) {
    return FightTeamOf(state, a, {.countGoldLevel = true, .pvp = true});
}

// The seconds a win over the current opponent needs after its begin; none without one.
std::optional<double> WinFloor(State& state, Account& a, const nlohmann::json& r) {
    const nlohmann::json* e = OpponentEntry(a, r);
    if (!e) return std::nullopt;
    auto record = OtherPlayerRecordOf(state, Int(*e, "entry_id"));
    if (!record) return std::nullopt;
    const FightTeam mine = OwnTeam(state, a);
    const FightTeam theirs = FightTeamOfRecord(*record, {.accountLevel = mine.accountLevel, .pvp = true}, 1);
    return kStartPanel + kEntryAndEnd + ShortestWin(mine, theirs.maxHp);
}

Reply Make(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    nlohmann::json& r = RecordOf(call.state, a);
    if (r["game_state"] != 0) return StatusReply(kRefused);
    if (Int(r, "ticket") < 1) return StatusReply(kNoTicket);
    std::vector<OtherPlayer> others = OtherPlayers(call.state, a.playerId);
    if (others.size() < static_cast<std::size_t>(kEntries - 1)) return StatusReply(kTooFewEntrants);
    WeaponModel model = WeaponModel::Of(call.state, a);
    // The 63 others drawn, then every entry's slot drawn.
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(kEntries); ++i)
        std::swap(others[i], others[i + static_cast<std::size_t>(model.Draw(others.size() - i))]);
    std::array<std::int32_t, kEntries> slots{};
    for (std::int32_t i = 0; i < kEntries; ++i) slots[static_cast<std::size_t>(i)] = i + 1;
    for (std::size_t i = 0; i + 1 < slots.size(); ++i)
        std::swap(slots[i], slots[i + static_cast<std::size_t>(model.Draw(slots.size() - i))]);
    model.Store(a);
    const std::int64_t bracketNo = Int(r, "brackets") + 1;
    Json entries = Json::array();
    for (std::int32_t i = 0; i < kEntries; ++i) {
        Json e = Json::object();
        e["id"] = bracketNo * 100 + i + 1;
        if (i == 0) {
            const WeaponModel m = WeaponModel::Of(call.state, a);
            e["entry_id"] = a.playerId;
            e["entry_name"] = a.name;
            e["entry_level"] = WeaponModel::AccountLevelAt(m.stageBest());
            e["strength"] = 0;
        } else {
            const OtherPlayer& p = others[static_cast<std::size_t>(i - 1)];
            auto record = OtherPlayerRecordOf(call.state, p.playerId);
            e["entry_id"] = p.playerId;
            e["entry_name"] = p.name;
            e["entry_level"] = record ? (*record)["player_info"].value("player_level", 1) : 1;
            e["strength"] = Strength(call.state, p.playerId);
        }
        e[HistoryKey(kEntries)] = slots[static_cast<std::size_t>(i)];
        entries.push_back(std::move(e));
    }
    r["bracket"] = std::move(entries);
    r["brackets"] = bracketNo;
    r["ticket"] = Int(r, "ticket") - 1;
    r["game_state"] = 1;
    r["current_stage"] = kEntries;
    r["lose_count"] = 0;
    r["use_retry_gem"] = 0;
    r["open_game"] = false;
    r.erase("last_process");
    r["week_made"] = true;
    r["finished"] = false;
    r["join_date"] = engine::time::ToDateTimeText(engine::time::ToUtc(DayClockSeconds(call.state)));
    return Reply::Ok(Tournament(call.state, a, r));
}

Reply GetInfo(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    nlohmann::json& r = RecordOf(call.state, a);
    return Reply::Ok(Tournament(call.state, a, r));
}

bool MayPlay(const nlohmann::json& r) {
    const std::int64_t lost = Int(r, "lose_count");
    return lost == 0 || (lost == 1 && Int(r, "use_retry_gem") == 1);
}

Reply Begin(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    nlohmann::json& r = RecordOf(call.state, a);
    if (!OpponentEntry(a, r) || !MayPlay(r)) return StatusReply(kRefused);
    if (!r["open_game"].get<bool>()) {
        r["games"] = Int(r, "games") + 1;
        r["open_game"] = true;
    }
    r["begun_at"] = DayClockNow(call.state);
    return StatusReply(1);
}

// Every pair of the round but the owner's settled, the winners placed in the next round.
void SettleRound(State& state, Account& a, nlohmann::json& r) {
    const std::int32_t stage = r["current_stage"].get<std::int32_t>();
    const std::int32_t next = stage / 2;
    std::vector<nlohmann::json*> bySlot(static_cast<std::size_t>(stage) + 1, nullptr);
    for (auto& e : r["bracket"]) {
        const std::int32_t s = SlotOf(e, stage);
        if (s >= 1 && s <= stage) bySlot[static_cast<std::size_t>(s)] = &e;
    }
    const std::uint64_t bracketNo = static_cast<std::uint64_t>(Int(r, "brackets"));
    for (std::int32_t k = 1; k <= next; ++k) {
        nlohmann::json* x = bySlot[static_cast<std::size_t>(2 * k - 1)];
        nlohmann::json* y = bySlot[static_cast<std::size_t>(2 * k)];
        if (!x || !y) continue;
        nlohmann::json* winner = nullptr;
        if (Int(*x, "entry_id") == a.playerId) {
            winner = x;
        } else if (Int(*y, "entry_id") == a.playerId) {
            winner = y;
        } else {
            const bool upset =
                ((state.seed ^ (bracketNo * 1000003u) ^ (static_cast<std::uint64_t>(stage) * 4099u) ^
                  static_cast<std::uint64_t>(k)) %
                 4) == 0;
            const bool xStronger = (*x)["strength"].get<double>() >= (*y)["strength"].get<double>();
            winner = xStronger != upset ? x : y;
        }
        (*winner)[HistoryKey(next)] = k;
    }
    if (stage == 2)
        for (auto& e : r["bracket"])
            if (e.value(HistoryKey(1), 0) == 1) {
                e.erase(HistoryKey(1));
                e["champion"] = true;
            }
}

std::int64_t LevelBonus(std::int64_t level) {
    return level < 50 ? G(1011107) : level < 100 ? G(1011108) : G(1011109);
}

Reply Process(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    nlohmann::json& r = RecordOf(call.state, a);
    const auto* win = call.request.contains("is_win") ? &call.request["is_win"] : nullptr;
    if (!win || !win->is_number_integer()) return StatusReply(kBadProcess);
    const std::int64_t isWin = win->get<std::int64_t>();
    if (isWin != 0 && isWin != 1) return StatusReply(kBadProcess);
    if (!r["open_game"].get<bool>()) {
        if (r.contains("last_process") && Int(r["last_process"], "game") == Int(r, "games") &&
            Int(r["last_process"], "is_win") == isWin)
            return Reply::Ok(r["last_process"]["reply"]);
        return StatusReply(kBadProcess);
    }
    if (isWin == 1) {
        const auto floor = WinFloor(call.state, a, r);
        const double elapsed = DayClockNow(call.state) - r["begun_at"].get<double>();
        if (!floor || elapsed < *floor) return StatusReply(kBadProcess);
    }
    const std::int32_t stage = r["current_stage"].get<std::int32_t>();
    r["play_count"] = Int(r, "play_count") + 1;
    if (isWin == 1) {
        const WeaponModel m = WeaponModel::Of(call.state, a);
        const std::int64_t points = G(1011059 + static_cast<std::int64_t>(RoundIndex(stage))) +
                                    LevelBonus(WeaponModel::AccountLevelAt(m.stageBest()));
        SettleRound(call.state, a, r);
        r["win_count"] = Int(r, "win_count") + 1;
        r["current_score"] = Int(r, "current_score") + points;
        r["total_score"] = Int(r, "total_score") + points;
        r["current_stage"] = stage / 2 >= 2 ? stage / 2 : 0;
        if (stage == 2) r["game_state"] = 0;
    } else {
        r["lose_count"] = Int(r, "lose_count") + 1;
        // No match left: the hub would offer a battle that begin refuses.
        if (!MayPlay(r) && Int(r, "lose_count") > 1) r["game_state"] = 0;
    }
    r["open_game"] = false;
    Json body = Tournament(call.state, a, r);
    r["last_process"] = {{"game", Int(r, "games")}, {"is_win", isWin}, {"reply", body}};
    return Reply::Ok(std::move(body));
}

Reply Retry(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    nlohmann::json& r = RecordOf(call.state, a);
    if (r["game_state"] != 1 || Int(r, "lose_count") != 1 || Int(r, "use_retry_gem") != 0 ||
        !OpponentEntry(a, r))
        return StatusReply(kRefused);
    const std::int64_t price = G(1011083);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::int64_t gems = model.Currency("gem").value_or(0);
    if (gems < price) return StatusReply(kNotEnoughGems);
    (void)model.SetCurrency("gem", gems - price);
    model.Store(a);
    r["use_retry_gem"] = 1;
    return StatusReply(1);
}

Reply Finish(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    nlohmann::json& r = RecordOf(call.state, a);
    if (r["game_state"] != 1 && (r["bracket"].empty() || r.value("finished", true)))
        return StatusReply(kRefused);
    r["game_state"] = 0;
    r["open_game"] = false;
    r["finished"] = true;
    return StatusReply(1);
}

Reply ClaimReward(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    nlohmann::json& r = RecordOf(call.state, a);
    Json body = Json::object();
    body["status"] = 1;
    if (r["results"].empty()) {
        body["last_ranks"] = nullptr;
        return Reply::Ok(std::move(body));
    }
    for (const auto& result : r["results"]) {
        const std::int32_t d =
            RewardTier(result["rank"].get<std::int32_t>(), result["player_count"].get<std::int32_t>());
        AddMail(call.state, a, "knockout_stage_week", "", {{3, G(1011084 + d)}, {25, G(1011095 + d)}});
    }
    body["last_ranks"] = r["results"];
    r["results"] = nlohmann::json::array();
    return Reply::Ok(std::move(body));
}

Reply BuyTicket(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    nlohmann::json& r = RecordOf(call.state, a);
    const std::int64_t remain = Int(r, "buy_remain");
    if (remain < 1) return StatusReply(kRefused);
    const std::int64_t price = remain == 1 ? G(1011058) : G(1011057);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::int64_t gems = model.Currency("gem").value_or(0);
    if (gems < price) return StatusReply(kNotEnoughGems);
    (void)model.SetCurrency("gem", gems - price);
    model.Store(a);
    r["ticket"] = Int(r, "ticket") + 1;
    r["buy_remain"] = remain - 1;
    return InfoReply(a, r);
}

// A whole number field of the request within [min, max].
std::optional<std::int64_t> Field(const Call& call, const char* key, std::int64_t min, std::int64_t max) {
    if (!call.request.contains(key) || !call.request[key].is_number_integer()) return std::nullopt;
    const std::int64_t v = call.request[key].get<std::int64_t>();
    if (v < min || v > max) return std::nullopt;
    return v;
}

Reply GetRank(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    const auto offset = Field(call, "offset", 0, 1'000'000'000);
    const auto limit = Field(call, "limit", 1, kMostRankRows);
    if (!offset || !limit) return StatusReply(kBadRange);
    RecordOf(call.state, a);
    const auto ranked = RankedIn(call.state, Week(call.state));
    Json rows = Json::array();
    for (std::size_t i = static_cast<std::size_t>(
             std::min<std::int64_t>(*offset, static_cast<std::int64_t>(ranked.size())));
         i < ranked.size() && rows.size() < static_cast<std::size_t>(*limit); ++i)
        rows.push_back(RankRow(call.state, *ranked[i].account, ranked));
    Json body = Json::object();
    body["status"] = 1;
    body["ranker"] = std::move(rows);
    body["my_rank"] = RankRow(call.state, a, ranked);
    return Reply::Ok(std::move(body));
}

const nlohmann::json* ShopRow(std::int64_t key) {
    for (const auto& row : tables::Rows(kShopTable))
        if (tables::Int(row, "_key").value_or(0) == key) return &row;
    return nullptr;
}

Json Offer(const nlohmann::json& row, std::int64_t id) {
    return {{"id", id},
            {"row", tables::Int(row, "_key").value_or(0)},
            {"item_type", tables::Int(row, "_goods_type").value_or(0)},
            {"item_count", tables::Int(row, "_goods_count").value_or(0)},
            {"need_score", tables::Int(row, "_price").value_or(0)},
            {"is_sold_out", 0}};
}

// Today's offers, drawn anew when the day turned (not yet fetched).
nlohmann::json& Shop(State& state, Account& a, nlohmann::json& r) {
    nlohmann::json& shop = r["shop"];
    if (shop.is_object() && Int(shop, "day") == ServerDay(state)) return shop;
    std::vector<const nlohmann::json*> rows;
    for (const auto& row : tables::Rows(kShopTable)) rows.push_back(&row);
    WeaponModel model = WeaponModel::Of(state, a);
    const std::size_t n = std::min<std::size_t>(rows.size(), kOffersPerDay);
    Json offers = Json::array();
    const std::int64_t firstId = Int(r, "offer_ids");
    for (std::size_t i = 0; i < n; ++i) {
        std::swap(rows[i], rows[i + static_cast<std::size_t>(model.Draw(rows.size() - i))]);
        offers.push_back(Offer(*rows[i], firstId + static_cast<std::int64_t>(i) + 1));
    }
    model.Store(a);
    r["offer_ids"] = firstId + static_cast<std::int64_t>(n);
    shop = {{"day", ServerDay(state)}, {"fetched", false}, {"offers", std::move(offers)}};
    return shop;
}

Json ShopItems(Account& a, const nlohmann::json& shop) {
    Json items = Json::array();
    for (const auto& o : shop["offers"]) {
        Json item = o;
        item.erase("row");
        item["player_id"] = a.playerId;
        items.push_back(std::move(item));
    }
    return items;
}

Reply ShopGet(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    nlohmann::json& r = RecordOf(call.state, a);
    nlohmann::json& shop = Shop(call.state, a, r);
    shop["fetched"] = true;
    Json body = Json::object();
    body["status"] = 1;
    body["shopItems"] = ShopItems(a, shop);
    return Reply::Ok(std::move(body));
}

Reply ShopBuy(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    const auto type = Field(call, "item_type", 0, INT32_MAX);
    const auto count = Field(call, "item_count", 1, INT32_MAX);
    if (!type || !count) return StatusReply(kNoSuchOffer);
    nlohmann::json& r = RecordOf(call.state, a);
    // The held list is another day's, or today's has not been shown yet.
    if (!r.contains("shop") || !r["shop"].is_object() || Int(r["shop"], "day") != ServerDay(call.state) ||
        !r["shop"].value("fetched", false))
        return StatusReply(kShopListChanged);
    nlohmann::json* offer = nullptr;
    for (auto& o : r["shop"]["offers"])
        if (Int(o, "is_sold_out") == 0 && Int(o, "item_type") == *type && Int(o, "item_count") == *count) {
            offer = &o;
            break;
        }
    if (!offer) return StatusReply(kNoSuchOffer);
    const std::int64_t price = Int(*offer, "need_score");
    if (Int(r, "current_score") < price) return StatusReply(kNotEnoughPoints);
    if (IsPickedTicket(static_cast<std::int32_t>(*type)) ||
        !TakeMailItems(call.state, a, {{static_cast<std::int32_t>(*type), *count}}, {0}))
        return StatusReply(kGoodsRefused);
    r["current_score"] = Int(r, "current_score") - price;
    (*offer)["is_sold_out"] = 1;
    return InfoReply(a, r);
}

Reply DeckReply(const nlohmann::json& r) {
    Json deck = {{"id", Int(r, "deck_id")}};
    for (std::int32_t i = 0; i < 6; ++i) {
        const std::string key = "equip_" + std::to_string(i);
        deck[key] = r.contains("deck") ? r["deck"].value(key, std::int64_t{0}) : 0;
    }
    Json body = Json::object();
    body["status"] = 1;
    body["deck"] = std::move(deck);
    return Reply::Ok(std::move(body));
}

Reply SetDeck(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    const auto ego = Field(call, "ego_id", 1, INT64_MAX);
    const auto slot = Field(call, "slot_no", 0, 5);
    if (!ego || !slot) return StatusReply(kRefused);
    const WeaponModel model = WeaponModel::Of(call.state, a);
    const auto& egos = model.egos();
    if (std::none_of(egos.begin(), egos.end(), [&](const EgoWeapon& e) { return e.id == *ego; }))
        return StatusReply(kRefused);
    nlohmann::json& r = RecordOf(call.state, a);
    r["deck_id"] = a.playerId;
    r["deck"]["equip_" + std::to_string(*slot)] = *ego;
    return DeckReply(r);
}

Reply GetDeck(Call& call, Account& a) {
    if (!Open(a)) return StatusReply(kClosed);
    return DeckReply(RecordOf(call.state, a));
}

Reply StateControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    struct Set {
        const char* name;
        const char* key;
        std::int64_t max;
    };
    static constexpr std::array<Set, 4> kSets{{{"ticket", "ticket", 1000},
                                               {"buy_remain", "buy_remain", 1000},
                                               {"current_score", "current_score", 1'000'000'000},
                                               {"total_score", "total_score", 1'000'000'000}}};
    std::vector<std::pair<const char*, std::int64_t>> got;
    for (const Set& s : kSets) {
        if (!engine::net::FindField(form, s.name)) continue;
        const auto v = ControlWhole(form, s.name, 0, 0, s.max);
        if (!v) return Reply::Error(400, std::string("knockout_state: bad ") + s.name);
        got.emplace_back(s.key, *v);
    }
    nlohmann::json& r = RecordOf(state, *a);
    for (const auto& [key, v] : got) r[key] = v;
    // A point further into the made bracket: the player's rounds up to it are won, the
    // other pairs settled as a win would settle them.
    if (engine::net::FindField(form, "current_stage")) {
        const auto stage = ControlWhole(form, "current_stage", 0, 0, kEntries);
        if (!stage || (*stage != 0 && RoundIndex(static_cast<std::int32_t>(*stage)) == kRounds.size()))
            return Reply::Error(400, "knockout_state: current_stage is 64, 32, 16, 8, 4, 2 or 0");
        if (r["bracket"].empty() || r["game_state"] != 1 || *stage > r["current_stage"].get<std::int64_t>())
            return Reply::Error(400, "knockout_state: current_stage needs a run at or before that round");
        while (r["current_stage"].get<std::int64_t>() > *stage) {
            const std::int32_t at = r["current_stage"].get<std::int32_t>();
            SettleRound(state, *a, r);
            r["current_stage"] = at / 2 >= 2 ? at / 2 : 0;
        }
        if (*stage == 0) r["game_state"] = 0;
        r["open_game"] = false;
        r.erase("last_process");
    }
    struct Flag {
        const char* name;
        std::int64_t max;
    };
    for (const Flag f : {Flag{"lose_count", 2}, Flag{"use_retry_gem", 1}}) {
        if (!engine::net::FindField(form, f.name)) continue;
        const auto v = ControlWhole(form, f.name, 0, 0, f.max);
        if (!v) return Reply::Error(400, std::string("knockout_state: bad ") + f.name);
        if (r["bracket"].empty())
            return Reply::Error(400, std::string("knockout_state: ") + f.name + " needs a run");
        r[f.name] = *v;
        r["open_game"] = false;
        r.erase("last_process");
    }
    Reply reply = StatusReply(1);
    reply.body["record"] = r;
    if (auto floor = WinFloor(state, *a, r)) reply.body["shortest_win"] = *floor;
    return reply;
}

Reply ShopControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const auto* rows = engine::net::FindField(form, "rows");
    if (!rows) return Reply::Error(400, "knockout_shop: needs rows=KEY[,KEY...]");
    std::vector<const nlohmann::json*> picked;
    std::stringstream list(*rows);
    for (std::string item; std::getline(list, item, ',');) {
        const nlohmann::json* row = nullptr;
        if (!item.empty() && item.size() < 12 && std::all_of(item.begin(), item.end(), ::isdigit))
            row = ShopRow(std::stoll(item));
        if (!row) return Reply::Error(400, "knockout_shop: no shop row " + item);
        picked.push_back(row);
    }
    if (picked.empty() || picked.size() > 8) return Reply::Error(400, "knockout_shop: 1 to 8 rows");
    nlohmann::json& r = RecordOf(state, *a);
    Json offers = Json::array();
    const std::int64_t firstId = Int(r, "offer_ids");
    for (std::size_t i = 0; i < picked.size(); ++i)
        offers.push_back(Offer(*picked[i], firstId + static_cast<std::int64_t>(i) + 1));
    r["offer_ids"] = firstId + static_cast<std::int64_t>(picked.size());
    r["shop"] = {{"day", ServerDay(state)}, {"fetched", false}, {"offers", offers}};
    Reply reply = StatusReply(1);
    reply.body["offers"] = std::move(offers);
    return reply;
}

Reply ResultControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const auto rank =
        engine::net::FindField(form, "rank") ? ControlWhole(form, "rank", 0, 1, 1'000'000) : std::nullopt;
    if (!rank) return Reply::Error(400, "knockout_result: needs rank=1..1000000");
    const auto count = engine::net::FindField(form, "player_count")
                           ? ControlWhole(form, "player_count", 0, *rank, 1'000'000)
                           : std::nullopt;
    if (!count) return Reply::Error(400, "knockout_result: needs player_count from rank to 1000000");
    const auto score = ControlWhole(form, "score", 0, 0, 1'000'000'000);
    if (!score) return Reply::Error(400, "knockout_result: bad score");
    nlohmann::json& r = RecordOf(state, *a);
    const std::int64_t id = Int(r, "result_ids") + 1;
    r["result_ids"] = id;
    r["results"].push_back(
        {{"id", id},
         {"rank", *rank},
         {"player_id", a->playerId},
         {"score", *score},
         {"player_count", *count},
         {"regdate", engine::time::ToDateTimeText(engine::time::ToUtc(DayClockSeconds(state)))}});
    Reply reply = StatusReply(1);
    reply.body["results"] = r["results"];
    return reply;
}

Registration make{"/pvp_knockout_stage_make_game", &Authed<&Make>};
Registration getInfo{"/pvp_knockout_stage_get_info", &Authed<&GetInfo>};
Registration begin{"/pvp_knockout_stage_begin_game", &Authed<&Begin>};
Registration process{"/pvp_knockout_stage_process_game", &Authed<&Process>};
Registration retry{"/pvp_knockout_stage_retry", &Authed<&Retry>};
Registration finish{"/pvp_knockout_stage_finish", &Authed<&Finish>};
Registration claimReward{"/pvp_knockout_stage_claim_reward", &Authed<&ClaimReward>};
Registration buyTicket{"/pvp_knockout_stage_buy_ticket", &Authed<&BuyTicket>};
Registration getRank{"/pvp_knockout_stage_get_rank", &Authed<&GetRank>};
Registration shopGet{"/pvp_knockout_stage_shop_get", &Authed<&ShopGet>};
Registration shopBuy{"/pvp_knockout_stage_shop_buy", &Authed<&ShopBuy>};
Registration setDeck{"/pvp_knockout_stage_set_deck", &Authed<&SetDeck>};
Registration getDeck{"/pvp_knockout_stage_get_deck", &Authed<&GetDeck>};
ControlAction knockoutState{"knockout_state", &StateControl};
ControlAction knockoutShop{"knockout_shop", &ShopControl};
ControlAction knockoutResult{"knockout_result", &ResultControl};

}  // namespace

void AddKnockoutKeys(State& state, Account& account, Json& body) {
    if (!Open(account)) return;
    nlohmann::json& r = RecordOf(state, account);
    body["knockoutstageinfo"] = Information(account, r);
    body["knockoutstages"] = Bracket(account, r);
    body["knockoutstagerank"] = RankRow(state, account, RankedIn(state, Week(state)));
}

}  // namespace devserver
