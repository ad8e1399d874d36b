/*
 * Defines the obsidian research table; its LabPrice overload is chosen by the row type passed in.
 */
#include "tables/_114_lab_Obsidian.h"

#include "tables/LevelPrice.h"
#include "tables/TableCodec.h"

TABLE_DEFINE(_114_lab_Obsidian, 7, _114_lab_Obsidian_COLUMNS)

namespace tables {
int64_t LabPrice(const _114_lab_Obsidian::Values& row, int32_t level) {
    return LevelPrice(row._price_start, row._price, row._price_ratio, level);
}
}  // namespace tables
