/*
 * Declares the obsidian offer table: row fields expanded from one column list, with a store keyed
 * by int32_t and a loader.
 */
#pragma once
// Obsidian offers of the asset tab, sold for gems.
#include "tables/TableFamily.h"

// `_count` and `_bonus` are both 64-bit; add them in 64 bits, since 2,000,000,000 + 500,000,000
// already exceeds an int32_t. The discount column's name ends in 2, unlike `_discount_rate` in the
// package table.
#define _129_market_shop_Obsidian_COLUMNS(X) \
    X(_key, int32_t)                         \
    X(_order, int32_t)                       \
    X(_name, int32_t)                        \
    X(_desc, int32_t)                        \
    X(_count, int64_t)                       \
    X(_bonus, int64_t)                       \
    X(_price, int32_t)                       \
    X(_discount_rate2, int32_t)              \
    X(_buy_condition_lv, int32_t)

class _129_market_shop_Obsidian : public TableStore<_129_market_shop_Obsidian, int32_t> {
public:
    static constexpr const char* kName = "_129_market_shop_Obsidian";
    struct Values {
        _129_market_shop_Obsidian_COLUMNS(TABLE_FIELD)
    };
};

class _129_market_shop_Obsidian_Loader final : public TableLoader<_129_market_shop_Obsidian> {
public:
    _129_market_shop_Obsidian_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_129_market_shop_Obsidian>;
