// The normal league, per account. The client decides each match and reports only the
// outcome, so every clear is bound here to the enter that issued its value and to what
// the account's team could have done since.
//
// Rules of this server (the client relies only on the replies):
//   - The league opens at the best stage of global value 101635's `_value1`.
//   - Tickets: at most 101611 held, one more every 101612 seconds of the day clock while
//     below that; ten purchases a server day, the n-th (n = 11 - left) costing 101691 + n - 1.
//   - Opening hours: enemy, change and enter only while 1800 to 84600 s of the day are left.
//   - Rating starts at 1000 and moves by 20 per match (never below 0). Tiers by rating:
//     below 1100 Bronze, below 1200 Silver, below 1300 Gold, else Master; a tier change puts
//     the account in group player id % 4 of the new tier. A rise of tier leaves its
//     promotion to be taken (101635 + tier gems, 101638 + tier honour, by mail).
//   - Rank: 1 + the members of the group with a higher rating; the last rank is the group's size.
//   - A season is a week of the day clock (weeks start at Unix second 0). When a new week
//     is first seen, every account's final tier and rank of the ended week are kept for
//     its season reward, which may be taken once.
//   - A clear needs the value of the account's last enter, unused; a win also needs 3 s
//     after the enter plus the fight ceiling's shortest win over the enemy's team. The
//     first accepted reply is kept: the same value and outcome again answers it and
//     changes nothing; the other outcome is refused.
//
// Control actions (POST /__control, device_id or player_id; a refusal is HTTP 400):
//   pvp_standing [tier=0..3 group=0..3 rating=0.. rank=1.. rank_last=1.. ticket=0..
//                 refresh=0.. (seconds the ticket timer has run) buy_remain=0..10
//                 advancement_pending=0|1 season_pending=0|1]
//     -> {"status": 1, "tier", "group", "rating", "win", "lose", "rank", "rank_last", "ticket",
//         "ticket_refresh_time", "buy_ticket_remain", "advancement_pending", "season_pending",
//         "season_tier", "season_rank", "season_rank_last", "crypto"}
//   server_week [remain=1..604800 (seconds left of the season; stops the day clock) | roll=1
//                (to the first second of the next season)] -> {"status": 1, "week"}
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "FightBounds.h"
#include "OtherPlayers.h"
#include "State.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kNotOpenYet = -112001001;
constexpr std::int64_t kRefused = -112001002;
constexpr std::int64_t kClosedHours = -112001003;
constexpr std::int64_t kNoTicket = -112001004;
constexpr std::int64_t kNoEnemy = -112001005;
constexpr std::int64_t kNotEnoughGems = -112001006;
constexpr std::int64_t kBadClear = -112001007;
constexpr std::int64_t kNothingToTake = -112001008;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kWeek = 7 * kDay;
constexpr std::int64_t kHoursOpenFrom = 1800, kHoursOpenTo = 84600;
constexpr std::int32_t kStartRating = 1000, kRatingStep = 20, kTierBand = 100;
constexpr std::int32_t kPurchasesPerDay = 10;
constexpr double kEntryAndEnd = 3.0;  // the match's entry and its end routine

std::int64_t G(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

std::int32_t TierOf(std::int32_t rating) {
    return std::clamp((rating - kStartRating) / kTierBand, 0, 3);
}

std::int64_t Week(State& state) {
    return static_cast<std::int64_t>(std::floor(DayClockNow(state) / static_cast<double>(kWeek)));
}

// The account's league record, with defaults; the season's end applied when a new week began.
nlohmann::json& Base(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "pvp");
    const auto def = [&](const char* key, nlohmann::json v) {
        if (!r.contains(key)) r[key] = std::move(v);
    };
    def("tier", 0);
    def("group", a.playerId % kLeagueGroups);
    def("rating", kStartRating);
    def("win", 0);
    def("lose", 0);
    def("ticket", G(101611));
    def("ticket_start", 0);
    def("buy_day", -1);
    def("buy_remain", kPurchasesPerDay);
    def("advancement_pending", false);
    def("season_pending", false);
    def("season_tier", 0);
    def("season_rank", 0);
    def("season_rank_last", 0);
    def("crypto", 0);
    def("crypto_used", true);
    return r;
}

// Rank and group size of the account's place, or the control's fixed figures.
std::pair<std::int32_t, std::int32_t> RankOf(State& state, Account& a, const nlohmann::json& r) {
    if (r.contains("rank_fixed"))
        return {r["rank_fixed"].get<std::int32_t>(), r["rank_last_fixed"].get<std::int32_t>()};
    const auto members =
        OtherPlayersIn(state, r["tier"].get<std::int32_t>(), r["group"].get<std::int32_t>(), 0);
    std::int32_t rank = 1, size = 0;
    const std::int32_t mine = r["rating"].get<std::int32_t>();
    bool counted = false;
    for (const OtherPlayer& p : members) {
        ++size;
        if (p.playerId == a.playerId)
            counted = true;
        else if (p.rating > mine)
            ++rank;
    }
    if (!counted) ++size;
    return {rank, size};
}

// A new season closes the last one for every account with a league record.
void RollSeason(State& state) {
    const std::int64_t week = Week(state);
    for (const OtherPlayer& p : OtherPlayers(state, 0)) {
        if (p.bot) continue;
        Account* a = Accounts::Of(state).ById(p.playerId);
        if (!a || !a->features.contains("pvp")) continue;
        nlohmann::json& r = Base(*a);
        if (!r.contains("week")) r["week"] = week;
        if (r["week"].get<std::int64_t>() >= week) continue;
        const auto [rank, size] = RankOf(state, *a, r);
        r["season_tier"] = r["tier"];
        r["season_rank"] = rank;
        r["season_rank_last"] = size;
        r["season_pending"] = true;
        r["week"] = week;
        r.erase("rank_fixed");
        r.erase("rank_last_fixed");
    }
}

nlohmann::json& RecordOf(State& state, Account& a) {
    nlohmann::json& r = Base(a);
    if (!r.contains("week")) r["week"] = Week(state);
    if (r["week"].get<std::int64_t>() < Week(state)) RollSeason(state);
    return r;
}

// Tickets now, with the seconds the timer has run; a full stock holds its timer at 0.
std::pair<std::int32_t, std::int64_t> Tickets(State& state, nlohmann::json& r) {
    const std::int64_t now = DayClockSeconds(state);
    const std::int64_t most = G(101611), period = std::max<std::int64_t>(1, G(101612));
    std::int64_t ticket = r["ticket"].get<std::int64_t>();
    std::int64_t start = r["ticket_start"].get<std::int64_t>();
    if (ticket >= most) return {static_cast<std::int32_t>(ticket), 0};
    const std::int64_t gained = std::max<std::int64_t>(0, (now - start) / period);
    ticket += gained;
    start += gained * period;
    if (ticket >= most) {
        ticket = most;
        start = now;
    }
    r["ticket"] = ticket;
    r["ticket_start"] = start;
    return {static_cast<std::int32_t>(ticket), ticket >= most ? 0 : now - start};
}

std::int32_t BuyRemain(State& state, nlohmann::json& r) {
    if (r["buy_day"].get<std::int64_t>() != ServerDay(state)) {
        r["buy_day"] = ServerDay(state);
        r["buy_remain"] = kPurchasesPerDay;
    }
    return r["buy_remain"].get<std::int32_t>();
}

Json Standing(State& state, Account& a, nlohmann::json& r) {
    const auto [rank, size] = RankOf(state, a, r);
    Json s = Json::object();
    s["tier"] = r["tier"];
    s["group_num"] = r["group"];
    s["rating"] = r["rating"];
    s["win"] = r["win"];
    s["lose"] = r["lose"];
    s["rank"] = rank;
    s["rank_last"] = size;
    s["season_tier"] = r["season_tier"];
    s["season_rank"] = r["season_rank"];
    s["season_rank_last"] = r["season_rank_last"];
    s["is_take_advancement"] = !r["advancement_pending"].get<bool>();
    s["is_take_season"] = !r["season_pending"].get<bool>();
    return s;
}

bool Opened(Call& call, Account& a) {
    return WeaponModel::Of(call.state, a).stageBest() >= G(101635);
}

bool InHours(State& state) {
    const std::int64_t left = RemainOfServerDay(state);
    return left >= kHoursOpenFrom && left <= kHoursOpenTo;
}

Reply GetPvp(Call& call, Account& a) {
    if (!Opened(call, a)) return StatusReply(kNotOpenYet);
    nlohmann::json& r = RecordOf(call.state, a);
    const auto [ticket, refresh] = Tickets(call.state, r);
    Json body = Json::object();
    body["status"] = 1;
    body["pvp"] = {{"ticket", ticket},
                   {"_ticket_refresh_time", refresh},
                   {"buy_ticket_remain", BuyRemain(call.state, r)}};
    Json standing = Standing(call.state, a, r);
    std::array<std::int32_t, kLeagueTiers> counts{};
    for (const OtherPlayer& p : OtherPlayers(call.state, 0))
        ++counts[static_cast<std::size_t>(std::clamp(p.tier, 0, kLeagueTiers - 1))];
    for (std::int32_t t = 0; t < kLeagueTiers; ++t)
        standing["_nor_user_count_tier_" + std::to_string(t)] = counts[static_cast<std::size_t>(t)];
    body["pvp_nor"] = std::move(standing);
    return Reply::Ok(std::move(body));
}

// The enemy's record with its league figures; none when it no longer exists.
std::optional<Json> EnemyInfo(State& state, std::int64_t id) {
    auto record = OtherPlayerRecordOf(state, id);
    if (!record) return std::nullopt;
    for (const OtherPlayer& p : OtherPlayers(state, 0))
        if (p.playerId == id) {
            std::int32_t rank = 1;
            for (const OtherPlayer& q : OtherPlayersIn(state, p.tier, p.group, id))
                if (q.rating > p.rating) ++rank;
            std::int32_t win = 0, lose = 0;
            if (!p.bot)
                if (Account* other = Accounts::Of(state).ById(id); other && other->features.contains("pvp")) {
                    win = FeatureRecord(*other, "pvp").value("win", 0);
                    lose = FeatureRecord(*other, "pvp").value("lose", 0);
                }
            (*record)["pvp_info"] = {{"rating", p.rating}, {"win", win}, {"lose", lose}, {"rank", rank}};
            return record;
        }
    return std::nullopt;
}

// A new enemy of the account's tier and group (never itself) into the record.
std::optional<Json> PickEnemy(Call& call, Account& a, nlohmann::json& r) {
    const auto members =
        OtherPlayersIn(call.state, r["tier"].get<std::int32_t>(), r["group"].get<std::int32_t>(), a.playerId);
    if (members.empty()) return std::nullopt;
    WeaponModel model = WeaponModel::Of(call.state, a);
    const OtherPlayer& p = members[static_cast<std::size_t>(model.Draw(members.size()))];
    model.Store(a);
    auto info = EnemyInfo(call.state, p.playerId);
    if (info) r["enemy"] = p.playerId;
    return info;
}

Reply EnemyReply(Json info) {
    Json body = Json::object();
    body["status"] = 1;
    body["enemyInfo"] = std::move(info);
    return Reply::Ok(std::move(body));
}

Reply GetEnemy(Call& call, Account& a) {
    if (!Opened(call, a)) return StatusReply(kNotOpenYet);
    if (!InHours(call.state)) return StatusReply(kClosedHours);
    nlohmann::json& r = RecordOf(call.state, a);
    if (r.contains("enemy"))
        if (auto info = EnemyInfo(call.state, r["enemy"].get<std::int64_t>()))
            return EnemyReply(std::move(*info));
    auto info = PickEnemy(call, a, r);
    if (!info) return StatusReply(kNoEnemy);
    return EnemyReply(std::move(*info));
}

Reply ChangeEnemy(Call& call, Account& a) {
    if (!Opened(call, a)) return StatusReply(kNotOpenYet);
    if (!InHours(call.state)) return StatusReply(kClosedHours);
    const std::int64_t price = G(101613);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::int64_t gems = model.Currency("gem").value_or(0);
    if (gems < price) return StatusReply(kNotEnoughGems);
    nlohmann::json& r = RecordOf(call.state, a);
    const nlohmann::json before = r;
    auto info = PickEnemy(call, a, r);
    if (!info) {
        r = before;
        return StatusReply(kNoEnemy);
    }
    model = WeaponModel::Of(call.state, a);  // the draw moved the account's generator
    (void)model.SetCurrency("gem", gems - price);
    model.Store(a);
    return EnemyReply(std::move(*info));
}

Reply Enter(Call& call, Account& a) {
    if (!Opened(call, a)) return StatusReply(kNotOpenYet);
    if (!InHours(call.state)) return StatusReply(kClosedHours);
    nlohmann::json& r = RecordOf(call.state, a);
    if (!r.contains("enemy")) return StatusReply(kNoEnemy);
    auto [ticket, refresh] = Tickets(call.state, r);
    if (ticket < 1) return StatusReply(kNoTicket);
    if (ticket >= G(101611)) r["ticket_start"] = DayClockSeconds(call.state);  // the refill starts now
    r["ticket"] = ticket - 1;
    const auto after = Tickets(call.state, r);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const auto crypto = static_cast<std::int32_t>(1 + model.Draw(0x7fffffffULL - 1));
    model.Store(a);
    r["crypto"] = crypto;
    r["crypto_used"] = false;
    r["crypto_enemy"] = r["enemy"];
    r["crypto_at"] = DayClockNow(call.state);
    Json body = Json::object();
    body["status"] = 1;
    body["ticket"] = after.first;
    body["ticket_refresh_time"] = after.second;
    body["crypto"] = crypto;
    return Reply::Ok(std::move(body));
}

void Credit(WeaponModel& model, const char* currency, std::int64_t n) {
    (void)model.SetCurrency(currency, model.Currency(currency).value_or(0) + n);
}

Reply Clear(Call& call, Account& a) {
    nlohmann::json& r = RecordOf(call.state, a);
    const auto* win = call.request.contains("is_win") ? &call.request["is_win"] : nullptr;
    const auto* crypto = call.request.contains("crypto") ? &call.request["crypto"] : nullptr;
    if (!win || !crypto || !win->is_number_integer() || !crypto->is_number_integer())
        return StatusReply(kBadClear);
    const std::int64_t isWin = win->get<std::int64_t>();
    if (isWin != 0 && isWin != 1) return StatusReply(kBadClear);
    if (crypto->get<std::int64_t>() != r["crypto"].get<std::int64_t>() ||
        r["crypto"].get<std::int64_t>() == 0)
        return StatusReply(kBadClear);
    if (r["crypto_used"].get<bool>()) {
        if (r.contains("last_clear") && r["last_clear"]["is_win"].get<std::int64_t>() == isWin)
            return Reply::Ok(r["last_clear"]["reply"]);
        return StatusReply(kBadClear);
    }
    const std::int64_t enemyId = r["crypto_enemy"].get<std::int64_t>();
    if (isWin == 1) {
        const double elapsed = DayClockNow(call.state) - r["crypto_at"].get<double>();
        auto record = OtherPlayerRecordOf(call.state, enemyId);
        if (!record) return StatusReply(kBadClear);
        const FightTeam mine = FightTeamOf(call.state, a, {.countGoldLevel = true, .pvp = true});
        const FightTeam theirs =
            FightTeamOfRecord(*record, {.accountLevel = mine.accountLevel, .pvp = true}, 1);
        if (elapsed < kEntryAndEnd || !WinFits(mine, theirs.maxHp, elapsed - kEntryAndEnd))
            return StatusReply(kBadClear);
    }
    const std::int32_t oldTier = r["tier"].get<std::int32_t>();
    const std::int32_t rating =
        std::max(0, r["rating"].get<std::int32_t>() + (isWin ? kRatingStep : -kRatingStep));
    const std::int32_t tier = TierOf(rating);
    r["rating"] = rating;
    r[isWin ? "win" : "lose"] = r[isWin ? "win" : "lose"].get<std::int32_t>() + 1;
    if (tier != oldTier) {
        r["tier"] = tier;
        r["group"] = a.playerId % kLeagueGroups;
        r.erase("rank_fixed");
        r.erase("rank_last_fixed");
        if (tier > oldTier) r["advancement_pending"] = true;
    }
    WeaponModel model = WeaponModel::Of(call.state, a);
    static constexpr std::array<std::pair<std::int64_t, std::int64_t>, kLeagueTiers> kWinPay{
        {{101614, 101615}, {101647, 101648}, {101649, 101650}, {101651, 101652}}};
    const auto [gemKey, honorKey] = isWin ? kWinPay[static_cast<std::size_t>(tier)]
                                          : std::pair<std::int64_t, std::int64_t>{101616, 101617};
    Credit(model, "gem", G(gemKey));
    Credit(model, "honor_point", G(honorKey));
    model.Store(a);
    r.erase("enemy");
    r["crypto_used"] = true;
    Json body = Json::object();
    body["status"] = 1;
    body["pvp_nor"] = Standing(call.state, a, r);
    r["last_clear"] = {{"is_win", isWin}, {"reply", body}};
    return Reply::Ok(std::move(body));
}

Reply Rank(Call& call, Account& a) {
    nlohmann::json& r = RecordOf(call.state, a);
    auto members =
        OtherPlayersIn(call.state, r["tier"].get<std::int32_t>(), r["group"].get<std::int32_t>(), 0);
    std::stable_sort(members.begin(), members.end(),
                     [](const OtherPlayer& x, const OtherPlayer& y) { return x.rating > y.rating; });
    Json rows = Json::array();
    for (const OtherPlayer& p : members) {
        Json row = {{"player_name", p.name}, {"rating", p.rating}, {"win", 0}, {"lose", 0}};
        if (!p.bot)
            if (Account* other = Accounts::Of(call.state).ById(p.playerId)) {
                if (other->features.contains("pvp")) {
                    row["win"] = FeatureRecord(*other, "pvp").value("win", 0);
                    row["lose"] = FeatureRecord(*other, "pvp").value("lose", 0);
                }
                if (other->features.contains("guild")) {
                    const std::string guild =
                        FeatureRecord(*other, "guild").value("guild_name", std::string());
                    if (!guild.empty()) row["guild_name"] = guild;
                }
            }
        rows.push_back(std::move(row));
    }
    Json body = Json::object();
    body["status"] = 1;
    body["pvp_rank_infos"] = std::move(rows);
    return Reply::Ok(std::move(body));
}

Reply BuyTicket(Call& call, Account& a) {
    nlohmann::json& r = RecordOf(call.state, a);
    const std::int32_t remain = BuyRemain(call.state, r);
    // Outside 1..10 the price table has no row: such a purchase would be free.
    if (remain < 1 || remain > kPurchasesPerDay) return StatusReply(kRefused);
    const std::int64_t price = G(101701 - remain);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::int64_t gems = model.Currency("gem").value_or(0);
    if (gems < price) return StatusReply(kNotEnoughGems);
    Tickets(call.state, r);
    r["ticket"] = r["ticket"].get<std::int64_t>() + 1;
    r["buy_remain"] = remain - 1;
    (void)model.SetCurrency("gem", gems - price);
    model.Store(a);
    return StatusReply(1);
}

Reply TakeAdvancement(Call& call, Account& a) {
    nlohmann::json& r = RecordOf(call.state, a);
    if (!r["advancement_pending"].get<bool>()) return StatusReply(kNothingToTake);
    const std::int64_t t = r["tier"].get<std::int64_t>();
    AddMail(call.state, a, "pvp_advancement", "", {{3, G(101635 + t)}, {25, G(101638 + t)}});
    r["advancement_pending"] = false;
    return StatusReply(1);
}

Reply TakeSeason(Call& call, Account& a) {
    nlohmann::json& r = RecordOf(call.state, a);
    if (!r["season_pending"].get<bool>()) return StatusReply(kNothingToTake);
    const std::int32_t tier = r["season_tier"].get<std::int32_t>();
    const std::int32_t rank = r["season_rank"].get<std::int32_t>();
    const std::int32_t last = r["season_rank_last"].get<std::int32_t>();
    std::int64_t gems = 0, honor = 0;
    if (last > 0 && tier >= 0 && tier < kLeagueTiers) {
        const float p = static_cast<float>(rank) / static_cast<float>(last) * 100.0f;
        std::int32_t b = 10;
        if (rank == 1)
            b = 0;
        else if (rank <= 5)
            b = 1;
        else if (rank <= 20)
            b = 2;
        else {
            constexpr std::array<float, 7> kBounds{5, 10, 30, 50, 70, 80, 90};
            for (std::size_t k = 0; k < kBounds.size(); ++k)
                if (p <= kBounds[k]) {
                    b = 3 + static_cast<std::int32_t>(k);
                    break;
                }
        }
        const std::int64_t g = 101487 + 22 * tier;
        gems = G(g + b);
        honor = G(g + 11 + b);
    }
    AddMail(call.state, a, "pvp_season", "", {{3, gems}, {25, honor}});
    r["season_pending"] = false;
    return StatusReply(1);
}

Reply StandingControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    struct Field {
        const char* name;
        std::int64_t min, max;
    };
    static constexpr std::array<Field, 10> kFields{{{"tier", 0, 3},
                                                    {"group", 0, kLeagueGroups - 1},
                                                    {"rating", 0, 1'000'000},
                                                    {"rank", 1, 1'000'000},
                                                    {"rank_last", 1, 1'000'000},
                                                    {"ticket", 0, 1000},
                                                    {"refresh", 0, 1'000'000},
                                                    {"buy_remain", 0, kPurchasesPerDay},
                                                    {"advancement_pending", 0, 1},
                                                    {"season_pending", 0, 1}}};
    std::map<std::string, std::int64_t> got;
    for (const Field& f : kFields) {
        if (!engine::net::FindField(form, f.name)) continue;
        const auto v = ControlWhole(form, f.name, 0, f.min, f.max);
        if (!v) return Reply::Error(400, std::string("pvp_standing: bad ") + f.name);
        got[f.name] = *v;
    }
    if (got.count("rank") != got.count("rank_last") || (got.count("rank") && got["rank"] > got["rank_last"]))
        return Reply::Error(400, "pvp_standing: rank and rank_last go together, rank <= rank_last");
    nlohmann::json& r = RecordOf(state, *a);
    for (const char* key : {"tier", "group", "rating"})
        if (got.count(key)) r[key] = got[key];
    if (got.count("rank")) {
        r["rank_fixed"] = got["rank"];
        r["rank_last_fixed"] = got["rank_last"];
    }
    if (got.count("ticket")) r["ticket"] = got["ticket"];
    if (got.count("ticket") || got.count("refresh"))
        r["ticket_start"] = DayClockSeconds(state) - (got.count("refresh") ? got["refresh"] : 0);
    if (got.count("buy_remain")) {
        r["buy_day"] = ServerDay(state);
        r["buy_remain"] = got["buy_remain"];
    }
    if (got.count("advancement_pending")) r["advancement_pending"] = got["advancement_pending"] == 1;
    if (got.count("season_pending")) r["season_pending"] = got["season_pending"] == 1;
    // Read back without the catch-up, as the control set it.
    const auto [rank, size] = RankOf(state, *a, r);
    Json body = Json::object();
    body["status"] = 1;
    for (const char* key : {"tier", "group", "rating", "win", "lose", "advancement_pending", "season_pending",
                            "season_tier", "season_rank", "season_rank_last", "crypto", "ticket"})
        body[key] = r[key];
    body["rank"] = rank;
    body["rank_last"] = size;
    body["ticket_refresh_time"] = DayClockSeconds(state) - r["ticket_start"].get<std::int64_t>();
    body["buy_ticket_remain"] = BuyRemain(state, r);
    return Reply::Ok(std::move(body));
}

Reply WeekControl(State& state, const engine::net::FormFields& form) {
    const double now = DayClockNow(state);
    const double weekStart = std::floor(now / static_cast<double>(kWeek)) * static_cast<double>(kWeek);
    if (ControlFlag(form, "roll").value_or(false)) {
        state.stoppedDayClock = weekStart + static_cast<double>(kWeek);
    } else if (engine::net::FindField(form, "remain")) {
        const auto remain = ControlWhole(form, "remain", 0, 1, kWeek);
        if (!remain) return Reply::Error(400, "server_week: remain is 1 to 604800");
        state.stoppedDayClock = weekStart + static_cast<double>(kWeek - *remain);
    } else {
        return Reply::Error(400, "server_week: needs \"remain\" or \"roll=1\"");
    }
    RollSeason(state);
    Json body = Json::object();
    body["status"] = 1;
    body["week"] = Week(state);
    return Reply::Ok(std::move(body));
}

Registration getPvp{"/get_pvp", &Authed<&GetPvp>};
Registration getEnemy{"/get_pvp_nor_enemy", &Authed<&GetEnemy>};
Registration changeEnemy{"/pvp_nor_change_enemy", &Authed<&ChangeEnemy>};
Registration enter{"/enter_pvp_nor", &Authed<&Enter>};
Registration clear{"/clear_pvp_nor", &Authed<&Clear>};
Registration rank{"/get_pvp_nor_rank", &Authed<&Rank>};
Registration takeAdvancement{"/take_pvp_nor_advancement", &Authed<&TakeAdvancement>};
Registration takeSeason{"/take_pvp_nor_season", &Authed<&TakeSeason>};
Registration buyTicket{"/buy_pvp_ticket", &Authed<&BuyTicket>};
ControlAction standing{"pvp_standing", &StandingControl};
ControlAction week{"server_week", &WeekControl};

}  // namespace

}  // namespace devserver
