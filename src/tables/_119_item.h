#pragma once
// Texts of every item kind; the key is 119000 plus the kind.
#include "tables/TableFamily.h"

#define _119_item_COLUMNS(X)         \
    X(_key, int32_t)                 \
    X(_table, int32_t)               \
    X(_index, int32_t)               \
    X(_type, Table_Enums::EItemType) \
    X(_name, int32_t)                \
    X(_ex, int32_t)

class _119_item : public TableStore<_119_item, int32_t> {
public:
    static constexpr const char* kName = "_119_item";
    struct Values {
        _119_item_COLUMNS(TABLE_FIELD)
    };
};

class _119_item_Loader final : public TableLoader<_119_item> {
public:
    _119_item_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_119_item>;
