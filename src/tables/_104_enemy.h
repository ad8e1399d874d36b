#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _104_enemy_COLUMNS(X)  \
    X(_key, int32_t)

class _104_enemy : public TableStore<_104_enemy, int32_t> {
public:
    static constexpr const char* kName = "_104_enemy";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _104_enemy_COLUMNS(TABLE_FIELD)
    };
};

class _104_enemy_Loader final : public TableLoader<_104_enemy> {
public:
    _104_enemy_Loader();
};
