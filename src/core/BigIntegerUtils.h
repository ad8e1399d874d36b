#pragma once
// Amounts as short texts with a letter unit per power of 1000 ("12.3a", "9.22f").
#include <cstdint>
#include <string>
#include <vector>

class BigIntegerUtils {
public:
    // Up to 9999 in full; from five digits the first three digits (cut, never
    // rounded) and the unit. "-" for negatives; "+" for the rest with the flag.
    static std::string ConvertToUserAssetString(int64_t amount, bool plus = false);

    // Entry k is the unit of 1000^(k+1): "a" … "z", "aa" … "zz", "aaa" …, 3000 entries.
    static const std::vector<std::string>& UnitStrings();
};
