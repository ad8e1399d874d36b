/*
 * Holds column lists as macros that apply a caller's macro X to a field name and type per column.
 * A table expands its list once with TABLE_FIELD to declare its Values fields and hands the same
 * list to TABLE_DEFINE, so both follow one source. An edit here changes every table built on that
 * list.
 */
#pragma once
// The cash and package tables of the three stores share these column lists.

#define _129_market_shop_Cash_COLUMNS(X)   \
    X(_key, int32_t)                       \
    X(_product_id, std::string)            \
    X(_order, int32_t)                     \
    X(_name, int32_t)                      \
    X(_desc, int32_t)                      \
    X(_override, std::string)              \
    X(_max_buy_count, int32_t)             \
    X(_count_type, Table_Enums::EItemType) \
    X(_count, int32_t)                     \
    X(_price, int32_t)                     \
    X(_discount_rate, int32_t)             \
    X(_buy_condition_lv, int32_t)          \
    X(_is_double, bool)                    \
    X(_point, int32_t)

// Values declares its fields in the order of this list. The comma in std::array<int32_t, 10>
// splits the type into two macro arguments, so an X used here must be variadic and join them
// again. The goods arrays have ten slots each, and the daily arrays and _add_desc have two.
#define _129_market_shop_Package_COLUMNS(X)     \
    X(_key, int32_t)                            \
    X(_product_id, std::string)                 \
    X(_order, int32_t)                          \
    X(_use, bool)                               \
    X(_tab, int32_t)                            \
    X(_limited, int32_t)                        \
    X(_name, int32_t)                           \
    X(_desc, int32_t)                           \
    X(_max_buy_count, int32_t)                  \
    X(_price, int32_t)                          \
    X(_discount_rate, int32_t)                  \
    X(_buy_condition_lv, int32_t)               \
    X(_d_limited, int32_t)                      \
    X(_w_limited, int32_t)                      \
    X(_m_limited, int32_t)                      \
    X(_show_gagha_type, Table_Enums::EItemType) \
    X(_show_remain_time, bool)                  \
    X(_point, int32_t)                          \
    X(_promotion_color, int32_t)                \
    X(_goods_type, std::array<int32_t, 10>)     \
    X(_goods_count, std::array<int32_t, 10>)    \
    X(_daily_type, std::array<int32_t, 2>)      \
    X(_daily_count, std::array<int32_t, 2>)     \
    X(_daily_days, std::array<int32_t, 2>)      \
    X(_add_desc, std::array<int32_t, 2>)
