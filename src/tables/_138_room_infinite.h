/*
 * Declares the row layout, store and loader of the infinity stage table, with the fields of Values
 * generated from the column list.
 */
#pragma once
// Stages of the infinity mode.
#include "tables/TableFamily.h"

// _mon and _mon_count are arrays of two, while _boss is a single integer with no count column
// beside it. Values keeps this order, so _boss lies between the two arrays.
#define _138_room_infinite_COLUMNS(X) \
    X(_key, int32_t)                  \
    X(_is_bonus, int32_t)             \
    X(_monlv, int32_t)                \
    X(_crystal_count, int32_t)        \
    X(_crystal_chance, int32_t)       \
    X(_marble_count, int32_t)         \
    X(_marble_chance, int32_t)        \
    X(_mon, std::array<int32_t, 2>)   \
    X(_boss, int32_t)                 \
    X(_mon_count, std::array<int32_t, 2>)

class _138_room_infinite : public TableStore<_138_room_infinite, int32_t> {
public:
    static constexpr const char* kName = "_138_room_infinite";
    struct Values {
        _138_room_infinite_COLUMNS(TABLE_FIELD)
    };
};

class _138_room_infinite_Loader final : public TableLoader<_138_room_infinite> {
public:
    _138_room_infinite_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_138_room_infinite>;
