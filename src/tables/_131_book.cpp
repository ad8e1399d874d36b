/*
 * Defines the book table and the linear formulas that turn one of its rows and a level into a
 * condition, a reward or a bonus.
 */
#include "tables/_131_book.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_131_book, 10, _131_book_COLUMNS)

namespace tables {
int64_t BookNextCondition(const _131_book::Values& row, int32_t level) {
    // Both factors are widened before multiplying: level 100000 with ratio 50000 gives 5000000000,
    // which does not fit in 32 bits.
    return int64_t{row._start_condition} + int64_t{level} * row._condition_ratio;
}
int64_t BookNextReward(const _131_book::Values& row, int32_t level) {
    return int64_t{row._reward} + int64_t{level} * row._reward_ratio;
}
float BookBonus(const _131_book::Values& row, int32_t level) {
    if (level <= 0) return 0.0f;
    // Level 1 gives the bare _option, so the ratio counts from level 2: option 0.05 and ratio 0.02
    // give 0.09 at level 3.
    return row._option + static_cast<float>(level - 1) * row._option_ratio;
}
}  // namespace tables
