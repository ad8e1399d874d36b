/*
 * Declares the Android package table, where one column list gives the row its fields and feeds the
 * definition in the source file. The store is keyed by int32_t, and the loader is a final class
 * bound to that store.
 */
#pragma once
// Packages sold through the Android store; the player download patches `_name` and `_order`.
#include "tables/TableFamily.h"

// `_goods_type` and `_daily_type` hold plain int32_t values, so using them as the EItemType of
// `_show_gagha_type` takes an explicit cast if that enum is scoped. Goods use two arrays of ten,
// and daily goods three arrays of two; lengths within each group must stay equal for a shared
// index to be valid.
#define _129_market_shop_Package_AOS_COLUMNS(X)  \
    X(_key, int32_t)                             \
    X(_product_id, std::string)                  \
    X(_order, int32_t)                           \
    X(_use, bool)                                \
    X(_tab, int32_t)                             \
    X(_limited, int32_t)                         \
    X(_name, int32_t)                            \
    X(_desc, int32_t)                            \
    X(_max_buy_count, int32_t)                   \
    X(_price, int32_t)                           \
    X(_discount_rate, int32_t)                   \
    X(_buy_condition_lv, int32_t)                \
    X(_d_limited, int32_t)                       \
    X(_w_limited, int32_t)                       \
    X(_m_limited, int32_t)                       \
    X(_show_gagha_type, Table_Enums::EItemType)  \
    X(_show_remain_time, bool)                   \
    X(_point, int32_t)                           \
    X(_promotion_color, int32_t)                 \
    X(_goods_type, std::array<int32_t, 10>)      \
    X(_goods_count, std::array<int32_t, 10>)     \
    X(_daily_type, std::array<int32_t, 2>)       \
    X(_daily_count, std::array<int32_t, 2>)      \
    X(_daily_days, std::array<int32_t, 2>)       \
    X(_add_desc, std::array<int32_t, 2>)

class _129_market_shop_Package_AOS : public TableStore<_129_market_shop_Package_AOS, int32_t> {
public:
    static constexpr const char* kName = "_129_market_shop_Package_AOS";
    struct Values {
        _129_market_shop_Package_AOS_COLUMNS(TABLE_FIELD)
    };
};

class _129_market_shop_Package_AOS_Loader final : public TableLoader<_129_market_shop_Package_AOS> {
public:
    _129_market_shop_Package_AOS_Loader();
};
