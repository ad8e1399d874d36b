#pragma once
// Treasure boxes that can be placed on the lane; row 112001 is the fallback box.
#include "tables/TableFamily.h"

#define _112_stagebox_COLUMNS(X)           \
    X(_key, int32_t)                       \
    X(_table, int32_t)                     \
    X(_index, int32_t)                     \
    X(_asset_type, Table_Enums::EItemType) \
    X(_min, int32_t)                       \
    X(_max, int32_t)                       \
    X(_cooltime, int32_t)

class _112_stagebox : public TableStore<_112_stagebox, int32_t> {
public:
    static constexpr const char* kName = "_112_stagebox";
    struct Values {
        _112_stagebox_COLUMNS(TABLE_FIELD)
    };
};

class _112_stagebox_Loader final : public TableLoader<_112_stagebox> {
public:
    _112_stagebox_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_112_stagebox>;
