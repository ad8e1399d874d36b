#include "tables/_114_lab_Obsidian.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_114_lab_Obsidian, 7, _114_lab_Obsidian_COLUMNS)

namespace tables {
int64_t LabPrice(const _114_lab_Obsidian::Values& row, int32_t level) {
    if (level == 0) return row._price_start;
    return int64_t{row._price} + int64_t{level} * row._price_ratio;
}
}  // namespace tables
