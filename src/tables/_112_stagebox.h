#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _112_stagebox_COLUMNS(X)  \
    X(_key, int32_t)

class _112_stagebox : public TableStore<_112_stagebox, int32_t> {
public:
    static constexpr const char* kName = "_112_stagebox";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _112_stagebox_COLUMNS(TABLE_FIELD)
    };
};

class _112_stagebox_Loader final : public TableLoader<_112_stagebox> {
public:
    _112_stagebox_Loader();
};
