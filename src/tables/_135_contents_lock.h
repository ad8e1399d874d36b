#pragma once
// Lockable contents, keyed by the lock type, with the mission that unlocks each.
#include "tables/TableFamily.h"

#define _135_contents_lock_COLUMNS(X) \
    X(_key, int32_t)                  \
    X(_open_condition, int32_t)       \
    X(_message, int32_t)              \
    X(_open_name, int32_t)            \
    X(_open_ex, int32_t)              \
    X(_gem_count, int32_t)

class _135_contents_lock : public TableStore<_135_contents_lock, int32_t> {
public:
    static constexpr const char* kName = "_135_contents_lock";
    struct Values {
        _135_contents_lock_COLUMNS(TABLE_FIELD)
    };
};

class _135_contents_lock_Loader final : public TableLoader<_135_contents_lock> {
public:
    _135_contents_lock_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_135_contents_lock>;
