#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _116_contents_weapon_COLUMNS(X)  \
    X(_key, int32_t)

class _116_contents_weapon : public TableStore<_116_contents_weapon, int32_t> {
public:
    static constexpr const char* kName = "_116_contents_weapon";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _116_contents_weapon_COLUMNS(TABLE_FIELD)
    };
};

class _116_contents_weapon_Loader final : public TableLoader<_116_contents_weapon> {
public:
    _116_contents_weapon_Loader();
};
