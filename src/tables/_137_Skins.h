#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _137_Skins_COLUMNS(X)  \
    X(_key, int32_t)

class _137_Skins : public TableStore<_137_Skins, int32_t> {
public:
    static constexpr const char* kName = "_137_Skins";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _137_Skins_COLUMNS(TABLE_FIELD)
    };
};

class _137_Skins_Loader final : public TableLoader<_137_Skins> {
public:
    _137_Skins_Loader();
};
