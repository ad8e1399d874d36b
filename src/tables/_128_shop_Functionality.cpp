/*
 * Defines the functional upgrade table, with its level price and level cap check.
 */
#include "tables/_128_shop_Functionality.h"

#include "tables/LevelPrice.h"
#include "tables/TableCodec.h"

TABLE_DEFINE(_128_shop_Functionality, 8, _128_shop_Functionality_COLUMNS)

namespace tables {
int64_t FunctionalityPrice(const _128_shop_Functionality::Values& row, int32_t level) {
    return LevelPrice(row._start_price, row._price, row._price_ratio, level);
}
// With `_max_lv` 5, level 4 can still rise and level 5 cannot.
bool FunctionalityCanLevelUp(const _128_shop_Functionality::Values& row, int32_t level) {
    return level < row._max_lv;
}
}  // namespace tables
