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
