/*
 * Works out the most stages, gold and soul an account can gain in a stretch of server time, and
 * keeps the record those limits are measured against. PeriodOf reads the account's "clock" record,
 * or begins a new period in memory; Keep is what writes it back, so a period that is not kept
 * leaves the record unchanged. Seconds turns the period into a length of time, and Over turns that
 * length, with a top stage and rates, into upper bounds. Over draws its prices from global table
 * values and its wave sizes from a stage table built once. Sums run in double and are cut to
 * 64-bit integers at the end.
 */
#include "Allowance.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TableSources.h"

namespace devserver::allowance {

namespace {

constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr const char* kClock = "clock";
// A wave never spawns sooner than this after the last (the client's floor).
constexpr double kShortestRespawn = 1.0;

// A missing global reads as 0, which Formula and Scaled accept as a divisor without dividing by
// it.
std::int64_t G(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

double F(std::int64_t key) {
    return tables::GlobalValue2(key).value_or(0);
}

// The negated test sends NaN to 0 along with zero and negatives. The upper limit lies just under
// 2^63, so the cast never sees a value it cannot hold.
std::int64_t ToInt(double x) {
    if (!(x > 0)) return 0;
    return x >= 9.2e18 ? kI64Max : static_cast<std::int64_t>(x);
}

// Per stage (index = key): the largest wave of any stage up to it, and the shortest
// respawn time of any stage.
struct StageTable {
    std::vector<std::int64_t> wave{0};
    double respawn = 0;
    std::int64_t last = 1;
};

// Built on the first call and kept for the life of the process, so rows changed later are not seen
// here.
const StageTable& Stages() {
    static const StageTable table = [] {
        StageTable t;
        std::vector<std::pair<std::int64_t, std::int64_t>> waves;
        double respawn = std::numeric_limits<double>::infinity();
        for (const auto& row : tables::Rows("_105_stage")) {
            const std::int64_t key = tables::Int(row, "_key").value_or(0);
            // The wave vector is sized by the largest key, so this range bounds its memory and
            // keeps every index valid.
            if (key < 1 || key > 1'000'000) continue;
            std::int64_t n = 0;
            if (auto counts = row.find("_mon_count_max"); counts != row.end() && counts->is_array())
                for (const auto& c : *counts)
                    if (c.is_number_integer()) n += std::max<std::int64_t>(0, c.get<std::int64_t>());
            waves.emplace_back(key, n);
            respawn = std::min(respawn, static_cast<double>(tables::Int(row, "_regen_time").value_or(0)));
            t.last = std::max(t.last, key);
        }
        t.wave.assign(static_cast<size_t>(t.last) + 1, 0);
        for (const auto& [key, n] : waves) t.wave[static_cast<size_t>(key)] = n;
        // The running maximum also fills gaps between keys: waves of 5, 3 and 8 at keys 1, 2 and 4
        // become 5, 5, 5, 8 for stages 1 to 4.
        for (size_t k = 1; k < t.wave.size(); ++k) t.wave[k] = std::max(t.wave[k], t.wave[k - 1]);
        // With no usable rows the minimum is still infinite and becomes 0; the floor then lifts
        // it, so Over never divides by zero.
        t.respawn = std::max(std::isfinite(respawn) ? respawn : 0.0, kShortestRespawn);
        return t;
    }();
    return table;
}

// trunc(pow(s, power)) / divisor + base, the stage formula of gold and soul.
double Formula(std::int64_t stage, std::int64_t power, std::int64_t divisor, std::int64_t base) {
    // Each step truncates before the base is added: stage 10, power 2, divisor 3 and base 5 give
    // 100, then 33, then 38.
    const double p = std::trunc(std::pow(static_cast<double>(stage), static_cast<double>(power)));
    return (divisor == 0 ? 0.0 : std::trunc(p / static_cast<double>(divisor))) + static_cast<double>(base);
}

double Scaled(double value, std::int64_t scale) {
    return scale == 0 ? 0.0 : std::trunc(value / static_cast<double>(scale));
}

// A kill's gold, the portal's soul and an offline stage's gold at `stage`.
double KillGold(std::int64_t stage) {
    return Scaled(Formula(stage, G(101034), G(101035), G(101033)), G(101654));
}
double PortalSoul(std::int64_t stage) {
    return Scaled(Formula(stage, G(101078), G(101079), G(101077)), G(101653));
}
double OfflineStageGold(std::int64_t stage) {
    // The multiplier goes in before the scaling, so only the product is truncated: 38 x 3 scaled
    // by 10 gives 11, where scaling first would give 9.
    return Scaled(Formula(stage, G(101034), G(101035), G(101033)) * static_cast<double>(G(101434)),
                  G(101654));
}

// The rates as a period keeps them, and back.
nlohmann::json RatesRecord(const Rates& r) {
    return {{"gold", r.gold},   {"soul", r.soul},     {"pass1", r.pass1},
            {"pass5", r.pass5}, {"pass10", r.pass10}, {"jump", r.jump}};
}
Rates RatesOf(const nlohmann::json& record) {
    Rates r;
    if (!record.is_object()) return r;
    r.gold = record.value("gold", r.gold);
    r.soul = record.value("soul", r.soul);
    r.pass1 = record.value("pass1", r.pass1);
    r.pass5 = record.value("pass5", r.pass5);
    r.pass10 = record.value("pass10", r.pass10);
    r.jump = record.value("jump", r.jump);
    return r;
}

}  // namespace

std::int64_t MostSuccesses(double chance, std::int64_t rolls) {
    if (!(chance > 0) || rolls <= 0) return 0;
    if (chance >= 1) return rolls;
    const double n = static_cast<double>(rolls);
    // For chance 0.1 and 100 rolls this is 15 + 12 + 1 = 28. On few rolls it can exceed the number
    // of rolls, hence the cap below.
    const double most = chance * n * kTimingMargin + 4.0 * std::sqrt(n * chance * (1 - chance)) + 1.0;
    return std::min(rolls, ToInt(std::ceil(most)));
}

Rates Rates::Max(const Rates& o) const {
    return {std::max(gold, o.gold),   std::max(soul, o.soul),     std::max(pass1, o.pass1),
            std::max(pass5, o.pass5), std::max(pass10, o.pass10), std::max(jump, o.jump)};
}

double Now(const State& state) {
    return state.MakerNow();
}

std::uint64_t SessionOf(const Account& account) {
    return std::hash<std::string>{}(account.token);
}

Period PeriodOf(const State& state, const Account& account, std::int64_t best) {
    Period p;
    const auto clock = account.features.find(kClock);
    const bool kept = clock != account.features.end() && clock->is_object();
    // A record left by another session fails this test; of its fields only "at" is then used, and
    // its claims and rates are dropped.
    if (kept && clock->value("session", std::uint64_t{0}) == SessionOf(account)) {
        p.since = clock->value("since", 0.0);
        p.stages = clock->value("stages", std::int64_t{0});
        p.gold = clock->value("gold", std::int64_t{0});
        p.soul = clock->value("soul", std::int64_t{0});
        p.top = clock->value("top", account.stage);
        p.best = clock->value("best", best);
        if (auto rates = clock->find("rates"); rates != clock->end()) p.rates = RatesOf(*rates);
        return p;
    }
    // A new session: the period reaches back to the last accepted batch, or to the
    // session's start when there was none.
    const double start = static_cast<double>(account.loginAt > 0 ? account.loginAt : account.firstLogin);
    p.since =
        kept && clock->contains("at") && (*clock)["at"].is_number() ? (*clock)["at"].get<double>() : start;
    // Keeps the start out of the future when the stored time is ahead of the clock.
    p.since = std::min(p.since, Now(state));
    p.top = account.stage;
    p.best = std::max(best, account.stage);
    return p;
}

void Keep(const State& state, Account& account, const Period& period) {
    nlohmann::json& clock = FeatureRecord(account, kClock);
    clock["session"] = SessionOf(account);
    // This becomes the start of the next session's period; within the same session "since" stays
    // put and the period keeps growing.
    clock["at"] = Now(state);
    clock["since"] = period.since;
    clock["stages"] = period.stages;
    clock["gold"] = period.gold;
    clock["soul"] = period.soul;
    clock["top"] = period.top;
    clock["best"] = period.best;
    clock["rates"] = RatesRecord(period.rates);
}

double Seconds(const State& state, const Period& period) {
    return std::max(0.0, Now(state) - period.since);
}

std::int64_t Clears(double seconds) {
    // Ten seconds give 10 x 1.5 / 0.5 = 30, plus the straddling one, 31; zero seconds still allow
    // 1.
    return ToInt(std::ceil(std::max(0.0, seconds) * kTimingMargin / kShortestClearSeconds)) + 1;
}

std::int64_t LastStage() {
    return Stages().last;
}

Gains Over(double seconds, std::int64_t stages, std::int64_t top, const Rates& rates) {
    const StageTable& t = Stages();
    // Keeps the index into the wave table valid, whose last entry is t.last.
    top = std::clamp<std::int64_t>(top, 1, t.last);
    const double time = std::max(0.0, seconds) * kTimingMargin;
    const double clears = static_cast<double>(Clears(seconds));
    // The offline rule's stages for the same time: t / 60 x F(101435), no shop rate kept.
    const double offline = std::ceil(time / 60.0 * std::max(0.0, F(101435)));
    // Every stage entered, by a clear or a jump over it, pays a wave and a portal.
    const double entries = std::max(clears, static_cast<double>(std::max<std::int64_t>(0, stages)));
    // Waves respawn on game time: the highest game speed shortens them.
    const double speed = std::max(1.0, F(101421));
    const double respawns = std::ceil(time * speed / t.respawn);
    const double wave = static_cast<double>(t.wave[static_cast<size_t>(top)]);
    const double kill = KillGold(top);
    // With 31 entries, 15 respawns, a wave of 5 and 2 gold a kill, the waves pay 46 x 5 x 2 = 460.
    // Each entry adds F(101029) further kills' worth. The account's gold rate covers both but not
    // the offline part, whereas the soul rate below covers offline stages too.
    const double gold =
        ((entries + respawns) * wave * kill + entries * kill * std::max(0.0, F(101029))) * rates.gold +
        offline * OfflineStageGold(top);
    const double soul = (entries + offline) * PortalSoul(top) * rates.soul;
    Gains g;
    g.clears = ToInt(clears);
    // Every clear rolls the three stage passes, every eighth the jump boost.
    const auto rolls = ToInt(clears);
    // Rounded up so a gauge already partly filled when the period began is covered: 31 clears give
    // 4 rolls.
    const auto jumpRolls = ToInt(std::ceil(clears / static_cast<double>(kJumpGauge)));
    const double jumped = static_cast<double>(
        kPass10 * MostSuccesses(rates.pass10, rolls) + kPass5 * MostSuccesses(rates.pass5, rolls) +
        kPass1 * MostSuccesses(rates.pass1, rolls) + kJumpBonus * MostSuccesses(rates.jump, jumpRolls));
    // Built from the clears time allows, not from the `stages` argument, so a larger claim raises
    // the gold and soul bounds but never its own.
    g.stages = ToInt(clears + jumped + offline);
    g.gold = ToInt(std::ceil(gold));
    g.soul = ToInt(std::ceil(soul));
    return g;
}

}  // namespace devserver::allowance
