/*
 * Declares the weapon exhibition table: a column list, the row struct expanded from it, and a
 * store and loader pair.
 */
#pragma once
// Weapon exhibitions: opening stage, slots and the weapons shown.
#include "tables/TableFamily.h"

// `_name_short` is an int32_t and `_name_short_` a string; only the trailing underscore tells them
// apart. `_weapon` and `_weapon_chance` both hold five entries, so resize them together.
#define _116_contents_weapon_COLUMNS(X)       \
    X(_key, int32_t)                          \
    X(_name, int32_t)                         \
    X(_name_short, int32_t)                   \
    X(_name_short_, std::string)              \
    X(_open_stage, int32_t)                   \
    X(_volume, int32_t)                       \
    X(_weapon, std::array<int32_t, 5>)        \
    X(_weapon_chance, std::array<int32_t, 5>) \
    X(_chance_ego, int32_t)

class _116_contents_weapon : public TableStore<_116_contents_weapon, int32_t> {
public:
    static constexpr const char* kName = "_116_contents_weapon";
    struct Values {
        _116_contents_weapon_COLUMNS(TABLE_FIELD)
    };
};

class _116_contents_weapon_Loader final : public TableLoader<_116_contents_weapon> {
public:
    _116_contents_weapon_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_116_contents_weapon>;
