#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _135_contents_lock_COLUMNS(X)  \
    X(_key, int32_t)

class _135_contents_lock : public TableStore<_135_contents_lock, int32_t> {
public:
    static constexpr const char* kName = "_135_contents_lock";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _135_contents_lock_COLUMNS(TABLE_FIELD)
    };
};

class _135_contents_lock_Loader final : public TableLoader<_135_contents_lock> {
public:
    _135_contents_lock_Loader();
};
