// "/rebirth": the run starts over at stage 1 with no gold and every ego weapon at gold
// level 0 (soul levels stay), and the soul dropped since the last rebirth is banked, with
// its three bonuses; doubled for gems. The client flushes its deltas first, so the
// dropped soul, the stage and the gems are the server's own.
//
// The soul is the server's: its dropped soul plus the passive, account and tier bonuses.
// Of the client's fields only the two rates the server cannot work out itself are used,
// and each must lie within what the account can hold: the passive rate in [0, what its
// equipped weapons' soul-bonus passives give, within 101674] and the account rate in [0, the sum over the
// soul-bonus rows of _128_shop_Functionality of their top level's rise]. The tier rate
// must be the server's own (its total soul against its values 1 to 8, within 101646 and
// 101644), and "add_soul" must be the total so made; anything else is refused. A
// refusal leaves the account as it was.
//
// Refusals ({"status": code}): -106001001 the stage is below 102089, -106001002 too few
// gems for the doubled rebirth (stage x 101087, at most 101088), -106001003 "add_soul" is
// not the server's soul, -106001004 a rate out of range, -106001005 a field missing or
// of the wrong kind.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Accounts.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kStageTooLow = -106001001;
constexpr std::int64_t kNotEnoughGems = -106001002;
constexpr std::int64_t kSoulMismatch = -106001003;
constexpr std::int64_t kRateOutOfRange = -106001004;
constexpr std::int64_t kInvalid = -106001005;

constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
// The client rounds its rates to two decimals, ties to even.
constexpr double kRateSlack = 0.005;

std::int64_t G(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

std::int64_t SatAdd(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > kI64Max - b) return kI64Max;
    return a + b;
}

// Double to integer toward zero, held at the 64-bit range, as the client truncates.
std::int64_t Trunc(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9223372036854775807.0) return kI64Max;
    if (x <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

// Two decimals, ties to even, kept as a float: the rate the soul is paid at.
float RoundRate(float rate) {
    return static_cast<float>(std::nearbyint(static_cast<double>(rate) * 100.0) / 100.0);
}

// The account's soul bonus from its functional-shop levels: none, while the devserver
// keeps no shop levels.
double ShopSoulBonusRate() {
    return 0;
}

// The most soul bonus the account's equipped ego weapons can give, within 101674.
double PassiveRateMax(const WeaponModel& model) {
    constexpr std::int64_t kSoulBonusBuff = 33;
    return std::min(model.EquippedPassiveRate(kSoulBonusBuff), static_cast<double>(G(101674)));
}

// The tier percent the client's rebirth screen shows for this total soul.
float TierPercent(Account& account, std::int64_t totalSoul) {
    std::int64_t band = 0;
    for (std::int32_t tier = 1; tier <= 4; ++tier) {
        const auto threshold = ServerValue(account, tier);
        const auto percent = ServerValue(account, tier + 4);
        if (!threshold || !percent) {
            band = 0;
            break;
        }
        if (totalSoul < *threshold) {
            band = *percent;
            break;
        }
    }
    float rate = static_cast<float>(band);
    if (auto lowest = tables::GlobalValue1(101646); lowest && rate < static_cast<float>(*lowest))
        rate = static_cast<float>(*lowest);
    if (auto highest = tables::GlobalValue1(101644); highest && rate > static_cast<float>(*highest))
        rate = static_cast<float>(*highest);
    return rate;
}

std::optional<float> Rate(const Json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    // The client sends the shortest text of a float: reading it as one gives its value back.
    return static_cast<float>(value);
}

Reply Rebirth(Call& call, Account& account) {
    const Json& r = call.request;
    auto isDouble = r.find("is_double_reward");
    auto addSoul = r.find("add_soul");
    const auto passive = Rate(r, "passive_rate");
    const auto ability = Rate(r, "ability_rate");
    const auto magnet = Rate(r, "magnet_buff_rate");
    if (isDouble == r.end() || !isDouble->is_number_integer() || addSoul == r.end() ||
        !addSoul->is_number_integer() || !passive || !ability || !magnet)
        return StatusReply(kInvalid);
    const auto doubled = isDouble->get<std::int64_t>();
    if (doubled != 0 && doubled != 1) return StatusReply(kInvalid);

    WeaponModel model = WeaponModel::Of(call.state, account);
    const Json stage = model.StageObject();
    const std::int64_t cur = stage["stage_current"].get<std::int64_t>();
    if (cur < G(102089)) return StatusReply(kStageTooLow);

    const std::int64_t totalSoul = model.Currency("total_soul").value_or(0);
    const float tier = TierPercent(account, totalSoul);
    if (*passive < 0 || *passive > PassiveRateMax(model) + kRateSlack || *ability < 0 ||
        *ability > ShopSoulBonusRate() + kRateSlack || std::fabs(*magnet - tier * 0.01f) > 1e-6f)
        return StatusReply(kRateOutOfRange);

    // The client's sum, made from the server's dropped soul.
    const std::int64_t dropped = model.Currency("droped_soul").value_or(0);
    const auto d = static_cast<double>(dropped);
    std::int64_t total = dropped;
    total = SatAdd(total, Trunc(d * static_cast<double>(RoundRate(*passive))));
    total = SatAdd(total, Trunc(d * static_cast<double>(RoundRate(*ability))));
    total = SatAdd(total, Trunc(d * (static_cast<double>(tier) * static_cast<double>(0.01f))));
    if (addSoul->get<std::int64_t>() != total) return StatusReply(kSoulMismatch);

    std::int64_t price = 0;
    if (doubled == 1) {
        // In 64 bits: a price that wrapped would make the doubled rebirth free.
        const std::int64_t perStage = G(101087);
        if (__builtin_mul_overflow(cur, perStage, &price)) price = perStage > 0 ? kI64Max : 0;
        price = std::clamp<std::int64_t>(price, 0, std::max<std::int64_t>(0, G(101088)));
        if (model.Currency("gem").value_or(0) < price) return StatusReply(kNotEnoughGems);
    }
    const std::int64_t grant = doubled == 1 ? SatAdd(total, total) : total;

    (void)model.SetCurrency("gem", model.Currency("gem").value_or(0) - price);
    (void)model.SetCurrency("soul", SatAdd(model.Currency("soul").value_or(0), grant));
    (void)model.SetCurrency("total_soul", SatAdd(totalSoul, grant));
    model.StartOver();
    model.Store(account);

    Json body = Json::object();
    body["status"] = 1;
    body["add_soul"] = grant;
    return Reply::Ok(std::move(body));
}

Registration rebirth{"/rebirth", &Authed<&Rebirth>};

}  // namespace

}  // namespace devserver
