/*
 * Shortens an amount by counting its decimal digits and looking up the letter unit for the number
 * of thousands groups. The unit list is built once, on first use.
 */
#include "core/BigIntegerUtils.h"

namespace {
std::vector<std::string> BuildUnits() {
    std::vector<std::string> units;
    units.reserve(3000);
    std::string letters = "a";  // last letter first
    for (int i = 0; i < 3000; ++i) {
        units.emplace_back(letters.rbegin(), letters.rend());
        size_t at = 0;
        // Adds one with carry, as in counting: "z" grows to "aa", and "az" turns into "ba".
        for (;;) {
            if (letters[at] < 'z') {
                ++letters[at];
                break;
            }
            letters[at] = 'a';
            if (++at == letters.size()) {
                letters += 'a';
                break;
            }
        }
    }
    return units;
}
}  // namespace

const std::vector<std::string>& BigIntegerUtils::UnitStrings() {
    static const std::vector<std::string> units = BuildUnits();
    return units;
}

std::string BigIntegerUtils::ConvertToUserAssetString(int64_t amount, bool plus) {
    std::string digits = std::to_string(amount);  // the smallest int64 keeps all its digits
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);

    std::string out = negative ? "-" : (plus ? "+" : "");
    if (digits.size() < 5) return out + digits;
    const size_t n = digits.size();
    // For 12345, n is 5, groups 1 and lead 2, giving "12.3a"; 123456 has lead 3 and gives "123a"
    // without a point. Five digits or more make groups at least 1, so the index below is valid.
    const size_t groups = (n - 1) / 3;
    const size_t lead = n - 3 * groups;
    out += digits.substr(0, lead);
    if (lead < 3) out += "." + digits.substr(lead, 3 - lead);
    out += UnitStrings()[groups - 1];
    return out;
}
