/*
 * Computes what stages and rebirths pay from rows of the global value table and the server values.
 * G and F fetch the table numbers; GoldBase feeds both MonsterGold and StageGold, while
 * ComputeRebirthSoul combines two rounded bonus rates with the tier from RebirthTierPercent. The
 * functions keep no state of their own, so a result changes only with the arguments and the
 * tables. Fractions are cut off rather than rounded up, and the order of multiplying and dividing
 * affects the result.
 */
#include "stage/StageRewards.h"

#include <cmath>

#include <algorithm>

#include "battle/MonsterManager.h"
#include "engine/base/Num.h"
#include "tables/DBGlobalValues.h"
#include "tables/_101_global_value.h"

namespace stage_rewards {

namespace num = engine::num;

namespace {

// Soul: pow(stage, 101078) / 101079 + 101077, then / 101653.
constexpr int32_t kSoulBase = 101077;
constexpr int32_t kSoulPower = 101078;
constexpr int32_t kSoulDivisor = 101079;
constexpr int32_t kSoulScale = 101653;
// Gold: pow(stage, 101034) / 101035 + 101033, then / 101654.
constexpr int32_t kGoldBase = 101033;
constexpr int32_t kGoldPower = 101034;
constexpr int32_t kGoldDivisor = 101035;
constexpr int32_t kGoldScale = 101654;
constexpr int32_t kOfflineGoldMultiplier = 101434;
constexpr int32_t kTierLowest = 101646;
constexpr int32_t kTierHighest = 101644;
constexpr int32_t kDoublePricePerStage = 101087;
constexpr int32_t kDoublePriceCap = 101088;

// The power, truncated, held at the 64-bit range.
int64_t TruncPow(int64_t base, int64_t exponent) {
    return num::TruncToInt64(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// A quotient of a table value that is 0 when the divisor is.
int64_t Quotient(int64_t value, int64_t divisor) {
    if (divisor == 0) return 0;
    // The one quotient that leaves the range.
    if (value == INT64_MIN && divisor == -1) return INT64_MAX;
    return value / divisor;
}
// The double form keeps the fraction for the caller to cut once at the end; a 0 divisor gives 0
// instead of infinity.
double Quotient(double value, int64_t divisor) {
    return divisor == 0 ? 0.0 : value / static_cast<double>(divisor);
}

// The integer part of the stage's gold before its last scale.
int64_t GoldBase(int64_t stage) {
    // The power is truncated and then divided as integers, so two fractions are lost before the
    // base is added. A power of 1050 over 100 with a base of 5 gives 10 + 5 = 15.
    return num::SaturatingAdd(Quotient(TruncPow(stage, G(kGoldPower)), G(kGoldDivisor)), G(kGoldBase));
}

}  // namespace

int64_t G(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    return row ? row->_value1 : 0;
}

float F(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    return row ? row->_value2 : 0.0f;
}

int64_t StageSoul(int64_t stage, SoulRates rates) {
    // The portal pays the same soul before the rates.
    const int64_t c =
        MonsterManager::PortalSoul(static_cast<int32_t>(std::clamp<int64_t>(stage, 0, INT32_MAX)),
                                   G(kSoulPower), G(kSoulDivisor), G(kSoulBase), G(kSoulScale));
    // The two rates add up and do not multiply: 0.25 and 0.25 make 1.5, so a soul of 40 pays 60.
    const float rate = rates.equip + rates.ability + 1.0f;
    return num::TruncToInt64(static_cast<double>(c) * static_cast<double>(rate));
}

int64_t MonsterGold(int64_t stage) {
    return num::TruncToInt64(Quotient(static_cast<double>(GoldBase(stage)), G(kGoldScale)));
}

int64_t StageGold(int64_t stage) {
    // The multiplier is applied before the scale so the fraction survives: a gold base of 150,
    // multiplier 3 and scale 100 give 4, where three times the truncated MonsterGold of 1 would
    // give 3.
    const int64_t perStage = num::SaturatingMul(GoldBase(stage), G(kOfflineGoldMultiplier));
    return num::TruncToInt64(Quotient(static_cast<double>(perStage), G(kGoldScale)));
}

float RebirthTierPercent(int64_t totalSoul) {
    const auto& values = DBGlobalValues::_dic();
    bool complete = true;
    // All eight ids are checked first, so a partly filled list never pays a tier from half its
    // values.
    for (int32_t id = 1; id <= 8; ++id) complete = complete && values.contains(id);
    int64_t band = 0;
    // The first threshold above the total wins. With thresholds 100 and 1000 paying 40 and 30, a
    // total of 500 gets 30. A total at or past the fourth threshold keeps 0 until the lowest bound
    // lifts it.
    if (complete)
        for (int32_t tier = 1; tier <= 4; ++tier)
            if (totalSoul < DBGlobalValues::GetValue(tier)) {
                band = DBGlobalValues::GetValue(tier + 4);
                break;
            }
    float percent = static_cast<float>(band);
    if (const auto* lowest = _101_global_value::GetItem(kTierLowest))
        if (const auto bound = static_cast<float>(lowest->_value1); percent < bound) percent = bound;
    // Applied after the lowest bound, so the highest one wins should the two ever cross.
    if (const auto* highest = _101_global_value::GetItem(kTierHighest))
        if (const auto bound = static_cast<float>(highest->_value1); percent > bound) percent = bound;
    return percent;
}

float RoundRate(float rate) {
    // A rate of 0.125 becomes 12.5, goes to the even 12 and comes back as 0.12.
    return static_cast<float>(num::RoundHalfEven(static_cast<double>(rate) * 100.0) / 100.0);
}

// Each bonus is taken from the dropped soul alone and truncated by itself, so bonuses do not
// compound. With 1000 dropped, rates 0.25 and 0.5 and a 20 percent tier, the total is 1000 + 250 +
// 500 + 199 = 1949.
RebirthSoul ComputeRebirthSoul(int64_t dropped, float equipSoulBonusRate, float abilitySoulBonusRate,
                               int64_t totalSoul) {
    RebirthSoul s;
    s.dropped = dropped;
    const auto d = static_cast<double>(dropped);
    s.passiveRate = RoundRate(equipSoulBonusRate);
    s.passive = num::TruncToInt64(d * static_cast<double>(s.passiveRate));
    s.abilityRate = RoundRate(abilitySoulBonusRate);
    s.ability = num::TruncToInt64(d * static_cast<double>(s.abilityRate));
    s.tierPercent = RebirthTierPercent(totalSoul);
    // The float 0.01 is slightly under a hundredth once widened, so 1000 at 20 percent truncates
    // to 199; a double constant would change the payouts.
    s.tier = num::TruncToInt64(d * (static_cast<double>(s.tierPercent) * static_cast<double>(0.01f)));
    s.total =
        num::SaturatingAdd(num::SaturatingAdd(num::SaturatingAdd(dropped, s.passive), s.ability), s.tier);
    return s;
}

// At 10 gems per stage and a cap of 500, stage 30 costs 300 and stage 80 costs 500.
int64_t DoubleRebirthPrice(int64_t stage) {
    int64_t price = num::SaturatingMul(stage, G(kDoublePricePerStage));
    if (const int64_t cap = G(kDoublePriceCap); price > cap) price = cap;
    return price < 0 ? 0 : price;
}

}  // namespace stage_rewards
