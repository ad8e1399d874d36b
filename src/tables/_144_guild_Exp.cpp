/*
 * Maps a guild's total experience to a level and to the share earned within that level.
 */
#include "tables/_144_guild_Exp.h"

#include <cstdint>

#include "tables/TableCodec.h"
#include "tables/_101_global_value.h"

TABLE_DEFINE(_144_guild_Exp, 12, _144_guild_Exp_COLUMNS)

namespace tables {
int32_t GuildLevel(int64_t exp) {
    // The end is exclusive: with bounds 0 and 100, 99 matches the row and 100 does not.
    for (const auto* row : _144_guild_Exp::_list())
        if (row->_exp_total_start <= exp && exp < row->_exp_total_last) return row->_key;
    if (const auto* max = _101_global_value::GetItem(1011111)) {
        if (max->_value1 >= INT32_MIN && max->_value1 <= INT32_MAX) {
            const auto* top = _144_guild_Exp::GetItem(static_cast<int32_t>(max->_value1));
            if (top && exp >= top->_exp_total_last) return top->_key;
        }
    }
    return 1;
}

int64_t GuildExpInLevel(int64_t exp) {
    const int32_t level = GuildLevel(exp);
    if (level <= 1) return exp;
    const auto* before = _144_guild_Exp::GetItem(level - 1);
    // If level 1 ends at 100, a total of 130 at level 2 shows 30.
    return before ? exp - before->_exp_total_last : exp;
}
}  // namespace tables
