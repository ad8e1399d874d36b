/*
 * Defines the quest table and computes achievement rewards from its rows.
 */
#include "tables/_127_quest.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_127_quest, 8, _127_quest_COLUMNS)

namespace tables {
// Widening `taken` before adding 1 keeps INT32_MAX from overflowing. With count 10, ratio 5 and
// taken 2, the result is 10 + 3 × 5 = 25.
int64_t QuestAchievementReward(const _127_quest::Values& row, int32_t taken) {
    return int64_t{row._reward_count} + (int64_t{taken} + 1) * row._reward_ratio;
}
}  // namespace tables
