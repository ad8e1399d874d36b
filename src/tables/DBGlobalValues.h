#pragma once
// The server's global values by id, sent with the player at every login and used
// as feature switches and a few server-set numbers. Empty until the first
// player download; replaced whole by every later one.
#include <cstdint>
#include <span>
#include <unordered_map>

#include "engine/base/Result.h"

class DBGlobalValue {
public:
    int32_t _id = 0;
    int64_t _value_1 = 0;
};

class DBGlobalValues {
public:
    static std::unordered_map<int32_t, DBGlobalValue>& _dic();

    // The value of an id, or 0 when the server did not send it. 0 reads as "off"
    // everywhere: no soul thresholds or bonus, no friend matching (9), the older
    // roulette and a disabled skin tab (10), the tournament entry covered (11),
    // no guild unless a tester (12), a language not offered (13 to 18), package
    // 113 hidden (19). Readers use this rather than failing on a missing id.
    static int64_t GetValue(int32_t id);
    // Whether the value is exactly 1, the only value a switch reads as on.
    static bool IsOn(int32_t id);

    // The tiered rebirth bonus in percent for the player's total soul, as the rebirth
    // screen and the soul display read it: ids 1 to 4 are ascending thresholds and
    // ids 5 to 8 the percent paid below each (strictly below; none from threshold 4
    // on); then, compared as floats, raised to `_value1` of global value 101646 and
    // lowered to that of 101644. A bound without its row is not applied.
    static float RebirthBonusPercent(int64_t totalSoul);

    // The player download's refill: empties the map, adds every value in order
    // (a repeated id is an error; the values before it stay), then moves a
    // language the server does not switch on (13 to 18) to English.
    static engine::Status Refill(std::span<const DBGlobalValue> values);
};

// One element of the player download's "tb_global_data": a new `_value1`.
struct GlobalValueOverride {
    int32_t id = 0;
    int64_t value1 = 0;
};

// Sets `_value1` of each `_101_global_value` row named; ids of no row are ignored.
void ApplyGlobalValueOverrides(std::span<const GlobalValueOverride> overrides);
