#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _144_guild_Box_COLUMNS(X)  \
    X(_key, int32_t)

class _144_guild_Box : public TableStore<_144_guild_Box, int32_t> {
public:
    static constexpr const char* kName = "_144_guild_Box";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _144_guild_Box_COLUMNS(TABLE_FIELD)
    };
};

class _144_guild_Box_Loader final : public TableLoader<_144_guild_Box> {
public:
    _144_guild_Box_Loader();
};
