/*
 * Defines the gem research table and prices a level from the row's three price columns.
 */
#include "tables/_114_lab_Gem.h"

#include "tables/LevelPrice.h"
#include "tables/TableCodec.h"

TABLE_DEFINE(_114_lab_Gem, 7, _114_lab_Gem_COLUMNS)

namespace tables {
int64_t LabPrice(const _114_lab_Gem::Values& row, int32_t level) {
    return LevelPrice(row._price_start, row._price, row._price_ratio, level);
}
}  // namespace tables
