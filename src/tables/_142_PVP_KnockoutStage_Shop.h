/*
 * Declares the row layout, store and loader of the knockout shop table, with one column list
 * behind both the Values fields and the definition.
 */
#pragma once
// Descriptions of the knockout shop's goods by item kind.
#include "tables/TableFamily.h"

// _ex and _ex_ are two different columns: the first is an int32_t and the second, with the
// trailing underscore, a string. _goods_type is a plain integer here, not an EItemType.
#define _142_PVP_KnockoutStage_Shop_COLUMNS(X) \
    X(_key, int32_t)                           \
    X(_order, int32_t)                         \
    X(_name, int32_t)                          \
    X(_ex, int32_t)                            \
    X(_ex_, std::string)                       \
    X(_goods_type, int32_t)                    \
    X(_goods_count, int32_t)                   \
    X(_price, int32_t)

class _142_PVP_KnockoutStage_Shop : public TableStore<_142_PVP_KnockoutStage_Shop, int32_t> {
public:
    static constexpr const char* kName = "_142_PVP_KnockoutStage_Shop";
    struct Values {
        _142_PVP_KnockoutStage_Shop_COLUMNS(TABLE_FIELD)
    };
};

class _142_PVP_KnockoutStage_Shop_Loader final : public TableLoader<_142_PVP_KnockoutStage_Shop> {
public:
    _142_PVP_KnockoutStage_Shop_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_142_PVP_KnockoutStage_Shop>;
