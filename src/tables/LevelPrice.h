#pragma once
// The one price formula of the laboratory and functional-shop rows.
#include <cstdint>

namespace tables {
// The price of going from `level` to the next: level 0 has its own price, later
// ones grow by the ratio per level reached. In 64 bits, since the product can
// pass what 32 bits hold.
constexpr int64_t LevelPrice(int32_t startPrice, int32_t price, int32_t ratio, int32_t level) {
    if (level == 0) return startPrice;
    return int64_t{price} + int64_t{level} * ratio;
}
}  // namespace tables
