#pragma once
// Guild levels with their experience bounds.
#include "tables/TableFamily.h"

#define _144_guild_Exp_COLUMNS(X) \
    X(_key, int32_t)              \
    X(_exp_require, int32_t)      \
    X(_exp_total_start, int32_t)  \
    X(_exp_total_last, int32_t)

class _144_guild_Exp : public TableStore<_144_guild_Exp, int32_t> {
public:
    static constexpr const char* kName = "_144_guild_Exp";
    struct Values {
        _144_guild_Exp_COLUMNS(TABLE_FIELD)
    };
};

class _144_guild_Exp_Loader final : public TableLoader<_144_guild_Exp> {
public:
    _144_guild_Exp_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_144_guild_Exp>;

namespace tables {
// The level of a guild with total experience `exp`: the first row holding it,
// the maximum level (global value 1011111) once past that row's end, else 1.
int32_t GuildLevel(int64_t exp);
// The experience shown within the level: past the end of the level before it.
int64_t GuildExpInLevel(int64_t exp);
}  // namespace tables
