#include "tables/_114_lab_Gem.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_114_lab_Gem, 7, _114_lab_Gem_COLUMNS)

namespace tables {
int64_t LabPrice(const _114_lab_Gem::Values& row, int32_t level) {
    if (level == 0) return row._price_start;
    return int64_t{row._price} + int64_t{level} * row._price_ratio;
}
}  // namespace tables
