#include "Allowance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "TableSources.h"

namespace devserver::allowance {

namespace {

constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr const char* kClock = "clock";
// Six slots, each taking the passives of up to six equipped weapons.
constexpr double kPassiveReach = 6.0 * 6.0;
// The largest multiplier of a gold box's jackpot.
constexpr double kLargestJackpot = 100.0;

std::int64_t G(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

std::int64_t ToInt(double x) {
    if (!(x > 0)) return 0;
    return x >= 9.2e18 ? kI64Max : static_cast<std::int64_t>(x);
}

// The highest gain rate the tables let an account reach for one kind of drop: every
// passive at its largest figure on every slot, and the shop's rows of that kind at
// their top level.
double RateCap(std::int64_t shopType) {
    double passive = 0;
    for (const auto& row : tables::Rows("_111_passive_skill")) {
        const auto params = row.find("_buff_params");
        if (params != row.end() && params->is_array() && !params->empty() && (*params)[0].is_number())
            passive = std::max(passive, (*params)[0].get<double>());
    }
    double shop = 0;
    for (const auto& row : tables::Rows("_128_shop_Functionality")) {
        if (tables::Int(row, "_type").value_or(0) != shopType) continue;
        const auto params = row.find("_shop_params");
        if (params == row.end() || !params->is_array() || params->size() < 2 || !(*params)[1].is_number())
            continue;
        shop += static_cast<double>(tables::Int(row, "_max_lv").value_or(0)) * (*params)[1].get<double>();
    }
    return 1.0 + kPassiveReach * passive + shop;
}

// The stage's monsters at their largest counts, and its portal.
std::int64_t Kills(std::int64_t stage) {
    static const std::map<std::int64_t, std::int64_t> kills = [] {
        std::map<std::int64_t, std::int64_t> out;
        for (const auto& row : tables::Rows("_105_stage")) {
            std::int64_t n = 1;
            if (auto counts = row.find("_mon_count_max"); counts != row.end() && counts->is_array())
                for (const auto& c : *counts)
                    if (c.is_number_integer()) n += std::max<std::int64_t>(0, c.get<std::int64_t>());
            out[tables::Int(row, "_key").value_or(0)] = n;
        }
        return out;
    }();
    auto it = kills.lower_bound(stage);
    return it == kills.end() ? (kills.empty() ? 1 : kills.rbegin()->second) : it->second;
}

// trunc(pow(s, power)) / divisor + base, in 64 bits (held at the range).
double Formula(std::int64_t stage, std::int64_t power, std::int64_t divisor, std::int64_t base) {
    const double p = std::trunc(std::pow(static_cast<double>(stage), static_cast<double>(power)));
    return (divisor == 0 ? 0.0 : std::trunc(p / static_cast<double>(divisor))) + static_cast<double>(base);
}

double Scaled(double value, std::int64_t scale) {
    return scale == 0 ? value : value / static_cast<double>(scale);
}

}  // namespace

double Now(const State& state) {
    return state.MakerNow();
}

double WindowSeconds(const State& state, Account& account) {
    const auto clock = account.features.find(kClock);
    const bool stamped =
        clock != account.features.end() && clock->contains("at") && (*clock)["at"].is_number();
    // Before its first accepted batch an account has played since its session began.
    const double at = stamped
                          ? (*clock)["at"].get<double>()
                          : static_cast<double>(account.loginAt > 0 ? account.loginAt : account.firstLogin);
    return std::max(0.0, Now(state) - at);
}

void Stamp(const State& state, Account& account) {
    FeatureRecord(account, kClock)["at"] = Now(state);
}

std::int64_t Clears(double seconds) {
    return ToInt(std::ceil(std::max(0.0, seconds) * kTimingMargin / kShortestClearSeconds)) + 1;
}

std::int64_t LastStage() {
    static const std::int64_t last = [] {
        std::int64_t most = 1;
        for (const auto& row : tables::Rows("_105_stage"))
            most = std::max(most, tables::Int(row, "_key").value_or(1));
        return most;
    }();
    return last;
}

std::int64_t StageGoldCap(std::int64_t stage) {
    static const double rate = RateCap(5);  // GoldDrop
    const double kill = Scaled(Formula(stage, G(101034), G(101035), G(101033)), G(101654));
    return ToInt((static_cast<double>(Kills(stage)) * rate + kLargestJackpot) * std::max(kill, 1.0));
}

std::int64_t StageSoulCap(std::int64_t stage) {
    static const double rate = RateCap(6);  // SoulDrop
    const double kill = Scaled(Formula(stage, G(101078), G(101079), G(101077)), G(101653));
    return ToInt(static_cast<double>(Kills(stage)) * rate * std::max(kill, 1.0));
}

}  // namespace devserver::allowance
