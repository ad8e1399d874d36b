/*
 * Declares the gem-priced goods table through a column list, the store built on it and that
 * store's loader.
 */
#pragma once
// Gem-priced goods of the asset tab.
#include "tables/TableFamily.h"

// `_count` is 64-bit, so an amount such as 3,000,000,000 fits; `_price` is an int32_t and stops at
// 2,147,483,647.
#define _129_market_shop_Item_COLUMNS(X) \
    X(_key, int32_t)                     \
    X(_order, int32_t)                   \
    X(_name, int32_t)                    \
    X(_count, int64_t)                   \
    X(_price, int32_t)                   \
    X(_buy_condition_lv, int32_t)

class _129_market_shop_Item : public TableStore<_129_market_shop_Item, int32_t> {
public:
    static constexpr const char* kName = "_129_market_shop_Item";
    struct Values {
        _129_market_shop_Item_COLUMNS(TABLE_FIELD)
    };
};

class _129_market_shop_Item_Loader final : public TableLoader<_129_market_shop_Item> {
public:
    _129_market_shop_Item_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_129_market_shop_Item>;
