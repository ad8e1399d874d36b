#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _103_ego_weapon_COLUMNS(X)  \
    X(_key, int32_t)

class _103_ego_weapon : public TableStore<_103_ego_weapon, int32_t> {
public:
    static constexpr const char* kName = "_103_ego_weapon";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _103_ego_weapon_COLUMNS(TABLE_FIELD)
    };
};

class _103_ego_weapon_Loader final : public TableLoader<_103_ego_weapon> {
public:
    _103_ego_weapon_Loader();
};
