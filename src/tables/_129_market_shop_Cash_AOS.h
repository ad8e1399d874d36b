/*
 * Declares the Android gem product table: a column list expanded into row fields, a store keyed by
 * int32_t and the loader for it.
 */
#pragma once
// Gem products sold through the Android store.
#include "tables/TableFamily.h"

// The row key is the int32_t `_key`; `_product_id` is a separate string, so a lookup by product id
// cannot use the store's key type. `_name` and `_desc` are numbers, while `_override` is text.
#define _129_market_shop_Cash_AOS_COLUMNS(X) \
    X(_key, int32_t)                        \
    X(_product_id, std::string)             \
    X(_order, int32_t)                      \
    X(_name, int32_t)                       \
    X(_desc, int32_t)                       \
    X(_override, std::string)               \
    X(_max_buy_count, int32_t)              \
    X(_count_type, Table_Enums::EItemType)  \
    X(_count, int32_t)                      \
    X(_price, int32_t)                      \
    X(_discount_rate, int32_t)              \
    X(_buy_condition_lv, int32_t)           \
    X(_is_double, bool)                     \
    X(_point, int32_t)

class _129_market_shop_Cash_AOS : public TableStore<_129_market_shop_Cash_AOS, int32_t> {
public:
    static constexpr const char* kName = "_129_market_shop_Cash_AOS";
    struct Values {
        _129_market_shop_Cash_AOS_COLUMNS(TABLE_FIELD)
    };
};

class _129_market_shop_Cash_AOS_Loader final : public TableLoader<_129_market_shop_Cash_AOS> {
public:
    _129_market_shop_Cash_AOS_Loader();
};
