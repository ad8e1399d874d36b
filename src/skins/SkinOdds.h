#pragma once
// Which skins are on sale, and the odds lines of the two draws as the skin tab lists them.
#include <vector>

#include "tables/_137_Skins.h"

namespace SkinOdds {

// In use, its sale begun (a negative time left until it begins) and not yet over.
bool IsOnSale(const _137_Skins::Values& row);

struct Line {
    const _137_Skins::Values* row = nullptr;
    float percent = 0;  // two decimals at most: 15.87, 1.5, 0.03
};
// One line per skin on sale with a weight in that draw, in table order; the total is the
// largest pool total of that draw. A pool without a positive total lists nothing.
std::vector<Line> Lines(bool excellent);

}  // namespace SkinOdds
