#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _001_notice_COLUMNS(X)  \
    X(_key, int32_t)

class _001_notice : public TableStore<_001_notice, int32_t> {
public:
    static constexpr const char* kName = "_001_notice";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _001_notice_COLUMNS(TABLE_FIELD)
    };
};

class _001_notice_Loader final : public TableLoader<_001_notice> {
public:
    _001_notice_Loader();
};
