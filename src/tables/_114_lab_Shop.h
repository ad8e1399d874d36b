/*
 * Declares the laboratory shop table, with row fields expanded from one column list, a store keyed
 * by int32_t and a loader for that store.
 */
#pragma once
// Products of the laboratory shop; the server says which are on offer.
#include "tables/TableFamily.h"

// Two columns use different enums: `_type` is a LabShop_ItemType and `_asset_type` an EItemType,
// so their values are not interchangeable. `_is_fix` is an int32_t, not a bool.
#define _114_lab_Shop_COLUMNS(X)            \
    X(_key, int32_t)                        \
    X(_name, int32_t)                       \
    X(_chance, int32_t)                     \
    X(_is_fix, int32_t)                     \
    X(_order, int32_t)                      \
    X(_ex, int32_t)                         \
    X(_type, Table_Enums::LabShop_ItemType) \
    X(_item, int32_t)                       \
    X(_buy_max_count, int32_t)              \
    X(_asset_type, Table_Enums::EItemType)  \
    X(_price, int32_t)                      \
    X(_buy_condition_lv, int32_t)

class _114_lab_Shop : public TableStore<_114_lab_Shop, int32_t> {
public:
    static constexpr const char* kName = "_114_lab_Shop";
    struct Values {
        _114_lab_Shop_COLUMNS(TABLE_FIELD)
    };
};

class _114_lab_Shop_Loader final : public TableLoader<_114_lab_Shop> {
public:
    _114_lab_Shop_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_114_lab_Shop>;
