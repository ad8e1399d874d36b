#include "tables/_120_relic.h"

#include <cmath>

#include "tables/TableCodec.h"

TABLE_DEFINE(_120_relic, 7, _120_relic_COLUMNS)

namespace tables {
float RelicOptionValue(const _120_relic::Values& row, int32_t level) {
    float v = row._option_base;
    for (int32_t l = 1; l <= level; ++l) {
        const float raised = v + row._option_add;
        const float next = raised + row._option_rate * raised * static_cast<float>(l);
        // Fixed points end the walk, so a huge level from a server costs no long
        // loop: a value no step changes, NaN, and an infinity after one more step.
        if (std::isnan(next) || (next == v && (row._option_rate == 0.0f || raised == 0.0f))) return next;
        if (std::isinf(next)) {
            if (l == level) return next;
            const float raisedAgain = next + row._option_add;
            return raisedAgain + row._option_rate * raisedAgain * static_cast<float>(l + 1);
        }
        v = next;
    }
    return v;
}
}  // namespace tables
