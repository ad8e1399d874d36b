/*
 * Filters the skin table down to the rows on sale and turns their draw weights into percentages,
 * reading the fields that SkinTables::Apply patches.
 */
#include "skins/SkinOdds.h"

#include <algorithm>

#include "engine/base/Num.h"

namespace SkinOdds {

bool IsOnSale(const _137_Skins::Values& row) {
    return row._use == 1 && row._sell_begin_remains < 0 && row._sell_finish_remains > 0;
}

std::vector<Line> Lines(bool excellent) {
    std::vector<const _137_Skins::Values*> pool;
    int32_t total = 0;
    for (const auto* row : _137_Skins::_list()) {
        if (!IsOnSale(*row)) continue;
        pool.push_back(row);
        total = std::max(total, excellent ? row->_total_weight_L : row->_total_weight_N);
    }
    std::vector<Line> lines;
    // The server sends the totals: an empty pool or a total of 0 has no odds to show.
    if (total <= 0) return lines;
    for (const auto* row : pool) {
        const int32_t weight = excellent ? row->_weight_L : row->_weight_N;
        // A row without weight gets no line, though its total has already counted towards the
        // maximum.
        if (weight <= 0) continue;
        // Rounding happens on hundredths of a percent: weight 1 of total 63 gives 158.73, rounds
        // to 159 and is shown as 1.59.
        const double scaled = engine::num::RoundHalfEven(static_cast<double>(weight) / total * 10000.0);
        lines.push_back({row, static_cast<float>(scaled / 100.0)});
    }
    return lines;
}

}  // namespace SkinOdds
