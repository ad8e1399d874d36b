#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _110_projectile_COLUMNS(X)  \
    X(_key, int32_t)

class _110_projectile : public TableStore<_110_projectile, int32_t> {
public:
    static constexpr const char* kName = "_110_projectile";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _110_projectile_COLUMNS(TABLE_FIELD)
    };
};

class _110_projectile_Loader final : public TableLoader<_110_projectile> {
public:
    _110_projectile_Loader();
};
