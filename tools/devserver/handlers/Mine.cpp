// The mine, per account, on the server day's clock ("server_day" may stop and move it).
// Values come from the bundled tables: global values 101270 to 101274 and 101329,
// _124_mine_level, _104_enemy, _125_mine_reward, 101465.. and 101476.. for the ranking.
//
// Rules of this server (the client relies only on the replies):
//   - Tickets: at most 101271 plus the bought slots refill, one every 101270 seconds less
//     the account's mine refill boost (functional shop type 15), never below 1 s;
//     "ticket_refresh_time_cycle" is that boosted period.
//   - Day token "cur_day_crypto": the day and a count of the mine's changes. "/enter_mine"
//     refuses a token of an earlier day (-110002002) and one from before the last enter or
//     clear (-110002003, another device played meanwhile); it needs a ticket (-110002001)
//     and an equipped weapon (-110002004), takes the ticket and opens a run on the reached
//     level and HP with a new run token "crypto".
//   - "/clear_mine" {mine_data_key, mine_hp, damage, crypto, obsidian_rate}: the open run's
//     token. The damage, walked from the run's start by the level rule (the last level
//     repeating), must end exactly at the claimed level and HP (0 HP also tells a fresh
//     level, and a monster left at exactly 0 may be told as its own level at 0). At most
//     kFightSlack x D x min(S x elapsed, 101329) of damage, with D and S of the fight
//     ceiling and the day-clock seconds since the enter, unless the damage is the account's
//     record (the instant clear replays it at once). Otherwise -110002005, nothing changed.
//     "obsidian_rate" is not read: the account's own rate r (functional shop type 13) is.
//     reward_obsidian = floor(sum of `_obsidian` of every level killed x (1 + r));
//     reward_obsidian_bonus = floor(`_reward` of the last _125_mine_reward row whose
//     `_damage` the run's damage reaches x (1 + r)), 0 below the first row. Both are
//     credited. damage_best = the larger of it and the run's damage; damage_day = the
//     sum of the day's runs; the walk's end is the reached level and its HP. The same
//     token again with the same values answers the first reply; with others, -110002005.
//   - "/add_mine_ticket_max": while the maximum is below 101274, for 101272 + 101273 x
//     (maximum - 101271) gems (-110002006 at the cap, -110002007 without the gems); one
//     more slot and one more ticket.
//   - Ranking of a day: every account with damage that day and every bot (a bot's daily
//     damage is fixed by its id and the day), by damage_day, ties by player id. "rankInfos"
//     holds the first 20 rows and the caller's own row below them; "lastRanking" is the
//     count ranked; "myRanking" 0 when the caller dealt nothing that day.
//   - The day roll (seen at the account's next mine request): damage_day 0, a new token,
//     the finished day's rank and count kept. "/take_mine_ranking_reward" pays it once:
//     tier d (rank 1; <= 5; <= 20; else the percentile rank / count x 100 in single
//     precision <= 5, 10, 30, 50, 70, 80, 90; else 10), 101465 + d gems and 101476 + d
//     honour; -1 when there is none to take. "/get_ranking_reward"'s
//     "is_take_mine_reward" is true unless such a reward waits.
//
// Control action (POST /__control, device_id or player_id; a refusal is HTTP 400):
//   mine_state [level=1..last hp=1.. (HP left on it; at most its full HP) ticket=0..1000
//               record=0.. (damage_best)]
//     -> {"status": 1, "level", "hp", "hp_max", "ticket", "ticket_max", "damage_best",
//         "damage_day", "crypto", "day_crypto"}
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "FightBounds.h"
#include "OtherPlayers.h"
#include "State.h"
#include "TableSources.h"
#include "Tickets.h"
#include "WeaponModel.h"
#include "engine/base/Log.h"

namespace devserver {

namespace {

constexpr std::int64_t kNoTicket = -110002001;
constexpr std::int64_t kStaleDay = -110002002;
constexpr std::int64_t kStaleInfo = -110002003;
constexpr std::int64_t kNoWeapon = -110002004;
constexpr std::int64_t kBadClear = -110002005;
constexpr std::int64_t kAtCap = -110002006;
constexpr std::int64_t kNotEnoughGems = -110002007;
constexpr std::int64_t kNothingToTake = -1;

constexpr std::int64_t kShopObsidianRate = 13;  // _128_shop_Functionality `_type`s
constexpr std::int64_t kShopRefillCut = 15;
constexpr std::size_t kRankingRows = 20;
constexpr std::int64_t kTokenDays = 20000;
constexpr std::int64_t kTokenChanges = 1000;
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();

std::int64_t G(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

// Full HP of a level, as the client's level rule: saturated, rounded down to a multiple
// of the level; a level whose monster is missing is unbeatable.
std::int64_t LevelHp(std::int64_t level) {
    const nlohmann::json* row = tables::RowWhere("_124_mine_level", "_key", level);
    const std::int64_t l = std::max<std::int64_t>(level, 1);
    std::int64_t h = kI64Max;
    if (row)
        if (const nlohmann::json* enemy =
                tables::RowWhere("_104_enemy", "_key", tables::Int(*row, "_enemy").value_or(0))) {
            const std::int64_t hp = tables::Int(*enemy, "_hp").value_or(0);
            const std::int64_t ratio = tables::Int(*enemy, "_hp_ratio").value_or(0);
            std::int64_t grow = 0;
            if (__builtin_mul_overflow(ratio, l - 1, &grow)) grow = ratio < 0 ? -kI64Max : kI64Max;
            if (__builtin_add_overflow(hp, grow, &h)) h = grow < 0 ? -kI64Max : kI64Max;
        }
    return h / l * l;
}

std::int64_t LastLevel() {
    std::int64_t last = 1;
    while (tables::RowWhere("_124_mine_level", "_key", last + 1)) ++last;
    return last;
}

std::int64_t LevelObsidian(std::int64_t level) {
    const nlohmann::json* row = tables::RowWhere("_124_mine_level", "_key", level);
    return row ? tables::Int(*row, "_obsidian").value_or(0) : 0;
}

std::int64_t BotDamage(std::int64_t playerId, std::int64_t day) {
    const auto mix = static_cast<std::uint64_t>(playerId) * 0x9E3779B97F4A7C15ULL ^
                     static_cast<std::uint64_t>(day) * 0xC2B2AE3D27D4EB4FULL;
    return 1000 + static_cast<std::int64_t>((mix >> 17) % 2'000'000ULL);
}

std::int32_t DayToken(std::int64_t day, std::int64_t changes) {
    return static_cast<std::int32_t>((day % kTokenDays) * kTokenChanges + changes % kTokenChanges + 1);
}

std::int32_t RunToken(std::int64_t playerId, std::int64_t runs) {
    const std::uint64_t mix = static_cast<std::uint64_t>(playerId) * 2654435761ULL +
                              static_cast<std::uint64_t>(runs) * 40503ULL + 12345ULL;
    return static_cast<std::int32_t>(mix % 2147483646ULL) + 1;
}

// The account's damage of a day, wherever its record keeps it.
std::int64_t DamageOfDay(const nlohmann::json& m, std::int64_t day) {
    if (m.value("day", std::int64_t{-1}) == day) return m.value("damage_day", std::int64_t{0});
    if (m.value("prev_day", std::int64_t{-1}) == day) return m.value("prev_damage_day", std::int64_t{0});
    return 0;
}

struct Ranked {
    std::int64_t playerId = 0;
    bool bot = false;
    std::string name;
    std::int64_t damage = 0;
};

// Everyone with damage that day, the best first.
std::vector<Ranked> RankingOf(State& state, std::int64_t day) {
    std::vector<Ranked> list;
    for (const OtherPlayer& p : OtherPlayers(state, 0)) {
        if (p.bot) {
            list.push_back({p.playerId, true, p.name, BotDamage(p.playerId, day)});
            continue;
        }
        const Account* other = Accounts::Of(state).Find(p.playerId);
        if (!other) continue;
        const std::int64_t damage = DamageOfDay(FeatureRecordOf(*other, "mine"), day);
        if (damage > 0) list.push_back({p.playerId, false, p.name, damage});
    }
    std::sort(list.begin(), list.end(), [](const Ranked& x, const Ranked& y) {
        return x.damage != y.damage ? x.damage > y.damage : x.playerId < y.playerId;
    });
    return list;
}

// The rank (0 for none) and the count ranked of an account on a day.
std::pair<std::int32_t, std::int32_t> RankOn(State& state, std::int64_t playerId, std::int64_t day) {
    const std::vector<Ranked> list = RankingOf(state, day);
    std::int32_t rank = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i].bot && list[i].playerId == playerId) rank = static_cast<std::int32_t>(i + 1);
    return {rank, static_cast<std::int32_t>(list.size())};
}

std::int32_t RewardTier(std::int32_t rank, std::int32_t last) {
    if (rank == 1) return 0;
    if (rank <= 5) return 1;
    if (rank <= 20) return 2;
    const float p = last < 1 ? 100.0f : static_cast<float>(rank) / static_cast<float>(last) * 100.0f;
    constexpr std::array<float, 7> kBounds{5, 10, 30, 50, 70, 80, 90};
    for (std::size_t k = 0; k < kBounds.size(); ++k)
        if (p <= kBounds[k]) return 3 + static_cast<std::int32_t>(k);
    return 10;
}

std::int64_t RefillPeriod(const Account& a) {
    const auto cut = static_cast<std::int64_t>(ShopFunctionalityRise(a, kShopRefillCut));
    return std::max<std::int64_t>(1, G(101270) - cut);
}

// The record, made on first use from the tables, with the refill and the day roll applied.
// "ticket", "ticket_max", "bought", "cycle", "refill_at", "level", "hp" (0: full), "damage_best",
// "damage_day", "day", "prev_day", "prev_damage_day", "changes", "runs", "crypto", "run"
// (the open run), "last_clear", "reward" (the finished day's rank).
nlohmann::json& MineOf(State& state, Account& a) {
    const std::int64_t now = DayClockSeconds(state);
    const std::int64_t day = ServerDay(state);
    nlohmann::json& m = FeatureRecord(a, "mine");
    if (!m.contains("ticket")) {
        m = {{"ticket", G(101271)},
             {"ticket_max", G(101271)},
             {"bought", 0},
             {"cycle", G(101270)},
             {"refill_at", now},
             {"level", 1},
             {"hp", 0},
             {"damage_best", 0},
             {"damage_day", 0},
             {"day", day},
             {"prev_day", -1},
             {"prev_damage_day", 0},
             {"changes", 0},
             {"runs", 0},
             {"crypto", RunToken(a.playerId, 0)}};
    }
    if (m["day"].get<std::int64_t>() != day) {
        const std::int64_t finished = m["day"].get<std::int64_t>();
        m["prev_day"] = finished;
        m["prev_damage_day"] = m["damage_day"];
        m["day"] = day;
        m["damage_day"] = 0;
        m["changes"] = 0;
        const auto [rank, last] = m["prev_damage_day"].get<std::int64_t>() > 0
                                      ? RankOn(state, a.playerId, finished)
                                      : std::pair{0, 0};
        m["reward"] = {{"day", finished}, {"rank", rank}, {"last", last}, {"taken", rank < 1}};
    }
    m["cycle"] = RefillPeriod(a);
    RefillTickets(m, now);
    return m;
}

std::int32_t TodayToken(State& state, const nlohmann::json& m) {
    return DayToken(ServerDay(state), m["changes"].get<std::int64_t>());
}

Json MineReply(State& state, const nlohmann::json& m) {
    Json info = Json::object();
    info["cur_day_crypto"] = TodayToken(state, m);
    PutTicketInfo(info, m);
    info["mine_data_key"] = m["level"];
    info["mine_hp"] = m["hp"];
    info["damage_best"] = m["damage_best"];
    info["damage_day"] = m["damage_day"];
    info["crypto"] = m["crypto"];
    Json body = Json::object();
    body["status"] = 1;
    body["mine_info"] = std::move(info);
    body["cur_ticket_refresh_time"] = TicketRefreshTime(m, DayClockSeconds(state));
    return body;
}

Reply GetMine(Call& call, Account& a) {
    return Reply::Ok(MineReply(call.state, MineOf(call.state, a)));
}

Reply EnterMine(Call& call, Account& a) {
    nlohmann::json& m = MineOf(call.state, a);
    const auto* token = call.request.contains("day_crypto") ? &call.request["day_crypto"] : nullptr;
    if (!token || !token->is_number_integer()) return StatusReply(kStaleDay);
    const std::int64_t sent = token->get<std::int64_t>() - 1;
    if (sent < 0 || sent / kTokenChanges != ServerDay(call.state) % kTokenDays) return StatusReply(kStaleDay);
    if (sent % kTokenChanges != m["changes"].get<std::int64_t>() % kTokenChanges)
        return StatusReply(kStaleInfo);
    if (m["ticket"].get<std::int64_t>() < 1) return StatusReply(kNoTicket);
    if (FightTeamOf(call.state, a, {.countGoldLevel = true}).weapons.empty()) return StatusReply(kNoWeapon);
    const std::int64_t now = DayClockSeconds(call.state);
    if (m["ticket"].get<std::int64_t>() >= m["ticket_max"].get<std::int64_t>()) m["refill_at"] = now;
    m["ticket"] = m["ticket"].get<std::int64_t>() - 1;
    const std::int64_t level = m["level"].get<std::int64_t>();
    const std::int64_t hp = m["hp"].get<std::int64_t>() == 0 ? LevelHp(level) : m["hp"].get<std::int64_t>();
    const std::int64_t runs = m["runs"].get<std::int64_t>() + 1;
    m["runs"] = runs;
    m["crypto"] = RunToken(a.playerId, runs);
    m["changes"] = m["changes"].get<std::int64_t>() + 1;
    m["run"] = {{"crypto", m["crypto"]}, {"level", level}, {"hp", hp}, {"at", DayClockNow(call.state)}};
    return Reply::Ok(MineReply(call.state, m));
}

struct Walk {
    std::int64_t level = 1, hp = 0, obsidian = 0;
};

// Where `damage` from (level, hp) ends; none when the claim (key, hpLeft) is not that end.
std::optional<Walk> WalkTo(std::int64_t level, std::int64_t hp, std::int64_t damage, std::int64_t key,
                           std::int64_t hpLeft) {
    const std::int64_t last = LastLevel();
    Walk w{level, hp, 0};
    std::int64_t rest = damage;
    while (rest >= w.hp) {
        // An end exactly on a kill may be told before the next monster came.
        if (rest == w.hp && key == w.level && hpLeft == 0) {
            w.obsidian += LevelObsidian(w.level);
            w.level = std::min(w.level + 1, last);
            w.hp = LevelHp(w.level);
            return w;
        }
        rest -= w.hp;
        w.obsidian += LevelObsidian(w.level);
        if (w.level >= last) {
            // The last level repeats: its whole kills at once.
            const std::int64_t full = LevelHp(last);
            const std::int64_t kills = full > 0 ? rest / full : 0;
            rest -= kills * full;
            w.obsidian += kills * LevelObsidian(last);
            w.level = last;
            w.hp = full;
            if (full <= 0) return std::nullopt;
            continue;
        }
        ++w.level;
        w.hp = LevelHp(w.level);
    }
    w.hp -= rest;
    // 0 HP is also how a fresh level is told: the kill's hit reports the fallen monster.
    const bool fresh = hpLeft == 0 && w.hp == LevelHp(w.level);
    if (w.level != key || (w.hp != hpLeft && !fresh)) return std::nullopt;
    return w;
}

std::int64_t WithRate(std::int64_t amount, double rate) {
    const double v = std::floor(static_cast<double>(amount) * (1.0 + rate));
    return v >= 9.2e18 ? kI64Max : static_cast<std::int64_t>(std::max(0.0, v));
}

std::int64_t BonusOf(std::int64_t damage) {
    std::int64_t reward = 0;
    for (const auto& row : tables::Rows("_125_mine_reward"))
        if (damage >= tables::Int(row, "_damage").value_or(kI64Max))
            reward = tables::Int(row, "_reward").value_or(0);
    return reward;
}

std::optional<std::int64_t> Whole(const Call& call, const char* key) {
    if (!call.request.contains(key) || !call.request[key].is_number_integer()) return std::nullopt;
    return call.request[key].get<std::int64_t>();
}

Reply ClearMine(Call& call, Account& a) {
    nlohmann::json& m = MineOf(call.state, a);
    const auto key = Whole(call, "mine_data_key"), hp = Whole(call, "mine_hp");
    const auto damage = Whole(call, "damage"), crypto = Whole(call, "crypto");
    if (!key || !hp || !damage || !crypto || *damage < 0 || *hp < 0) return StatusReply(kBadClear);
    const Json claim = {{"key", *key}, {"hp", *hp}, {"damage", *damage}, {"crypto", *crypto}};
    if (m.contains("last_clear") && m["last_clear"]["claim"]["crypto"] == *crypto) {
        if (m["last_clear"]["claim"] == nlohmann::json(claim)) return Reply::Ok(m["last_clear"]["reply"]);
        return StatusReply(kBadClear);
    }
    if (!m.contains("run") || m["run"]["crypto"].get<std::int64_t>() != *crypto)
        return StatusReply(kBadClear);
    const nlohmann::json& run = m["run"];
    const auto walk =
        WalkTo(run["level"].get<std::int64_t>(), run["hp"].get<std::int64_t>(), *damage, *key, *hp);
    if (!walk) {
        engine::log::Warning("/clear_mine refused: the damage " + std::to_string(*damage) +
                             " does not end at level " + std::to_string(*key) + " hp " + std::to_string(*hp));
        return StatusReply(kBadClear);
    }
    const double elapsed = std::max(0.0, DayClockNow(call.state) - run["at"].get<double>());
    const FightTeam team = FightTeamOf(call.state, a, {.countGoldLevel = true});
    const double most = kFightSlack * team.damagePerSecond *
                        std::min(team.gameSpeed * elapsed, static_cast<double>(G(101329)));
    // The instant clear deals the account's own record again at once: that damage was bounded
    // when the record was made.
    const bool record = *damage == m["damage_best"].get<std::int64_t>();
    if (!record && static_cast<double>(*damage) > most) {
        engine::log::Warning("/clear_mine refused: the damage " + std::to_string(*damage) + " is more than " +
                             std::to_string(most) + " in " + std::to_string(elapsed) + " s");
        return StatusReply(kBadClear);
    }

    const double rate = ShopFunctionalityRise(a, kShopObsidianRate);
    const std::int64_t obsidian = WithRate(walk->obsidian, rate);
    const std::int64_t bonus = WithRate(BonusOf(*damage), rate);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::int64_t held = model.Currency("obsidian").value_or(0);
    if (!model.SetCurrency("obsidian", std::min(kI64Max - bonus, held + obsidian) + bonus))
        return StatusReply(kBadClear);
    model.Store(a);
    m["damage_best"] = std::max(m["damage_best"].get<std::int64_t>(), *damage);
    m["damage_day"] = std::min(kI64Max - *damage, m["damage_day"].get<std::int64_t>()) + *damage;
    m["level"] = walk->level;
    m["hp"] = walk->hp == LevelHp(walk->level) ? 0 : walk->hp;
    m.erase("run");
    const std::int64_t runs = m["runs"].get<std::int64_t>() + 1;
    m["runs"] = runs;
    m["crypto"] = RunToken(a.playerId, runs);
    m["changes"] = m["changes"].get<std::int64_t>() + 1;
    Json body = MineReply(call.state, m);
    body["reward_obsidian"] = obsidian;
    body["reward_obsidian_bonus"] = bonus;
    m["last_clear"] = {{"claim", claim}, {"reply", body}};
    return Reply::Ok(std::move(body));
}

Reply AddMineTicketMax(Call& call, Account& a) {
    nlohmann::json& m = MineOf(call.state, a);
    const std::int64_t max = m["ticket_max"].get<std::int64_t>();
    if (max >= G(101274)) return StatusReply(kAtCap);
    const std::int64_t price = G(101272) + G(101273) * (max - G(101271));
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::int64_t gems = model.Currency("gem").value_or(0);
    if (gems < price) return StatusReply(kNotEnoughGems);
    (void)model.SetCurrency("gem", gems - price);
    model.Store(a);
    m["bought"] = m["bought"].get<std::int64_t>() + 1;
    m["ticket_max"] = max + 1;
    m["ticket"] = m["ticket"].get<std::int64_t>() + 1;
    return StatusReply(1);
}

Json RankRow(State& state, const Ranked& r, std::int32_t rank) {
    Json row = {{"ranking", rank},
                {"player_name", r.name},
                {"damage_day", r.damage},
                {"damage_best", r.damage},
                {"stage_best", 1 + r.playerId % 100}};
    if (r.bot) return row;
    // Another player's account is only read: a lookup that made its missing records would
    // change it behind its back.
    if (const Account* other = Accounts::Of(state).Find(r.playerId)) {
        row["damage_best"] = FeatureRecordOf(*other, "mine").value("damage_best", std::int64_t{0});
        row["stage_best"] = WeaponModel::StageBestOf(*other);
        const std::string guild = FeatureRecordOf(*other, "guild").value("guild_name", std::string());
        if (!guild.empty()) row["guild_name"] = guild;
    }
    return row;
}

Reply MineRanking(Call& call, Account& a) {
    MineOf(call.state, a);
    const std::vector<Ranked> list = RankingOf(call.state, ServerDay(call.state));
    Json rows = Json::array();
    std::int32_t mine = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool me = !list[i].bot && list[i].playerId == a.playerId;
        if (me) mine = static_cast<std::int32_t>(i + 1);
        if (i < kRankingRows || me)
            rows.push_back(RankRow(call.state, list[i], static_cast<std::int32_t>(i + 1)));
    }
    Json body = Json::object();
    body["status"] = 1;
    body["rankInfos"] = std::move(rows);
    body["lastRanking"] = static_cast<std::int32_t>(list.size());
    body["myRanking"] = mine;
    return Reply::Ok(std::move(body));
}

Reply TakeRankingReward(Call& call, Account& a) {
    nlohmann::json& m = MineOf(call.state, a);
    if (!m.contains("reward") || m["reward"]["taken"].get<bool>() ||
        m["reward"]["day"].get<std::int64_t>() != ServerDay(call.state) - 1)
        return StatusReply(kNothingToTake);
    const auto rank = m["reward"]["rank"].get<std::int32_t>();
    const auto last = m["reward"]["last"].get<std::int32_t>();
    const std::int32_t d = RewardTier(rank, last);
    const std::int64_t gems = G(101465 + d), honor = G(101476 + d);
    WeaponModel model = WeaponModel::Of(call.state, a);
    (void)model.SetCurrency("gem", model.Currency("gem").value_or(0) + gems);
    (void)model.SetCurrency("honor_point", model.Currency("honor_point").value_or(0) + honor);
    model.Store(a);
    m["reward"]["taken"] = true;
    Json body = Json::object();
    body["status"] = 1;
    body["lastRanking"] = last;
    body["myRanking"] = rank;
    body["addGem"] = gems;
    body["addHonor"] = honor;
    return Reply::Ok(std::move(body));
}

Reply StateControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    nlohmann::json& m = MineOf(state, *a);
    const auto level = ControlWhole(form, "level", m["level"].get<std::int64_t>(), 1, LastLevel());
    if (!level) return Reply::Error(400, "mine_state: level is 1 to the last level");
    const std::int64_t full = LevelHp(*level);
    const auto hp = ControlWhole(form, "hp", 0, 0, full);
    const auto ticket = ControlWhole(form, "ticket", m["ticket"].get<std::int64_t>(), 0, 1000);
    const auto record = ControlWhole(form, "record", m["damage_best"].get<std::int64_t>(), 0, kI64Max);
    if (!hp || !ticket || !record) return Reply::Error(400, "mine_state: bad hp, ticket or record");
    m["level"] = *level;
    if (engine::net::FindField(form, "hp") || engine::net::FindField(form, "level"))
        m["hp"] = *hp == full ? 0 : *hp;
    m["ticket"] = *ticket;
    m["refill_at"] = DayClockSeconds(state);
    m["damage_best"] = *record;
    Json body = Json::object();
    body["status"] = 1;
    for (const char* k : {"level", "hp", "ticket", "ticket_max", "damage_best", "damage_day", "crypto"})
        body[k] = m[k];
    body["hp_max"] = full;
    body["day_crypto"] = TodayToken(state, m);
    return Reply::Ok(std::move(body));
}

Registration getMine{"/get_mine", &Authed<&GetMine>};
Registration enterMine{"/enter_mine", &Authed<&EnterMine>};
Registration clearMine{"/clear_mine", &Authed<&ClearMine>};
Registration addMineTicketMax{"/add_mine_ticket_max", &Authed<&AddMineTicketMax>};
Registration mineRanking{"/get_mine_ranking", &Authed<&MineRanking>};
Registration takeMineRankingReward{"/take_mine_ranking_reward", &Authed<&TakeRankingReward>};
ControlAction mineState{"mine_state", &StateControl};

}  // namespace

void AddMineTicket(State& state, Account& account) {
    nlohmann::json& m = MineOf(state, account);
    m["ticket"] = m["ticket"].get<std::int64_t>() + 1;
}

bool MineRankingRewardTaken(State& state, Account& account) {
    if (!account.features.contains("mine")) return true;
    const nlohmann::json& m = MineOf(state, account);
    return !m.contains("reward") || m["reward"]["taken"].get<bool>() ||
           m["reward"]["day"].get<std::int64_t>() != ServerDay(state) - 1;
}

}  // namespace devserver
