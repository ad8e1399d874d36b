/*
 * Declares the projectile table: a column list, the store whose row struct is expanded from it,
 * and the loader bound to that store.
 */
#pragma once
// Projectiles launched by skills.
#include "tables/TableFamily.h"

#define _110_projectile_COLUMNS(X)                     \
    X(_key, int32_t)                                   \
    X(_table, int32_t)                                 \
    X(_index, int32_t)                                 \
    X(_projectile_type, Table_Enums::EProjectile_Type) \
    X(_effect, std::string)                            \
    X(_speed, float)

// The second template argument has the same type as `_key`; change the two together.
class _110_projectile : public TableStore<_110_projectile, int32_t> {
public:
    static constexpr const char* kName = "_110_projectile";
    struct Values {
        _110_projectile_COLUMNS(TABLE_FIELD)
    };
};

class _110_projectile_Loader final : public TableLoader<_110_projectile> {
public:
    _110_projectile_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_110_projectile>;
