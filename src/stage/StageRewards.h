#pragma once
// What a stage pays and what a rebirth pays, as plain functions of the tables, so the
// stage entry, offline progress and the rebirth screen all count alike. Table values
// that divide are guarded (a 0 divisor gives 0), and every integer step saturates at
// the 64-bit range instead of wrapping.
#include <cstdint>

namespace stage_rewards {

// The global value table's `_value1` and `_value2` of a row; 0 when it is missing.
int64_t G(int32_t key);
float F(int32_t key);

// The soul rates added to 1 when the soul of a stage is made.
struct SoulRates {
    float equip = 0;    // the equipped weapons' soul gain
    float ability = 0;  // the account boosts' soul gain
};

// The dropped soul one stage pays.
int64_t StageSoul(int64_t stage, SoulRates rates);
// The gold of one kill on the stage (the base of the offline gold and the portal's).
int64_t MonsterGold(int64_t stage);
// The gold one stage passed away pays: the gold of a kill times the offline multiplier.
int64_t StageGold(int64_t stage);

// The rebirth's bonus tier in percent for a total soul: the server values 1 to 4 are
// ascending thresholds and 5 to 8 the percent paid below each. A list without all
// eight values pays no tier (0); then the bounds 101646 (lowest) and 101644 (highest)
// apply, each only when its row exists.
float RebirthTierPercent(int64_t totalSoul);
// A bonus rate as the rebirth pays it: two decimals, ties to even.
float RoundRate(float rate);

struct RebirthSoul {
    int64_t dropped = 0;
    float passiveRate = 0;  // rounded
    int64_t passive = 0;
    float abilityRate = 0;  // rounded
    int64_t ability = 0;
    float tierPercent = 0;
    int64_t tier = 0;
    int64_t total = 0;
};
RebirthSoul ComputeRebirthSoul(int64_t dropped, float equipSoulBonusRate, float abilitySoulBonusRate,
                               int64_t totalSoul);

// The gems of the doubled rebirth at a stage: stage × 101087, at most 101088, never below 0.
int64_t DoubleRebirthPrice(int64_t stage);

}  // namespace stage_rewards
