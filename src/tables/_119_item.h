#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _119_item_COLUMNS(X)  \
    X(_key, int32_t)

class _119_item : public TableStore<_119_item, int32_t> {
public:
    static constexpr const char* kName = "_119_item";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _119_item_COLUMNS(TABLE_FIELD)
    };
};

class _119_item_Loader final : public TableLoader<_119_item> {
public:
    _119_item_Loader();
};
