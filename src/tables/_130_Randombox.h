/*
 * Declares the row layout, store and loader of the random box table, with the Values fields
 * generated from one column list that the table's definition also uses.
 */
#pragma once
// Random boxes and exchange offers; rows 6, 14 and 16 are looked up by key.
#include "tables/TableFamily.h"

// _open_item, _chance and _count are three separate arrays of ten slots. Their sizes are written
// out separately, so a change of the slot count has to be made in all three.
#define _130_Randombox_COLUMNS(X)                         \
    X(_key, int32_t)                                      \
    X(_box_name, int32_t)                                 \
    X(_type, Table_Enums::ERandomBoxType)                 \
    X(_condition_lv, int32_t)                             \
    X(_price_type, Table_Enums::EItemType)                \
    X(_price, int32_t)                                    \
    X(_open_item, std::array<Table_Enums::EItemType, 10>) \
    X(_chance, std::array<int32_t, 10>)                   \
    X(_count, std::array<int32_t, 10>)

class _130_Randombox : public TableStore<_130_Randombox, int32_t> {
public:
    static constexpr const char* kName = "_130_Randombox";
    struct Values {
        _130_Randombox_COLUMNS(TABLE_FIELD)
    };
};

class _130_Randombox_Loader final : public TableLoader<_130_Randombox> {
public:
    _130_Randombox_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_130_Randombox>;
