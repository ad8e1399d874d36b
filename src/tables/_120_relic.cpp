#include "tables/_120_relic.h"

#include "tables/TableCodec.h"
#include <cmath>

TABLE_DEFINE(_120_relic, 7, _120_relic_COLUMNS)

namespace tables {
float RelicOptionValue(const _120_relic::Values& row, int32_t level) {
    float v = row._option_base;
    for (int32_t l = 1; l <= level; ++l) {
        const float raised = v + row._option_add;
        const float next = raised + row._option_rate * raised * static_cast<float>(l);
        // A value that no longer changes (or is no longer finite) stays so; a
        // huge level from a server then costs no long loop.
        if (next == v || !std::isfinite(next)) return next;
        v = next;
    }
    return v;
}
}  // namespace tables
