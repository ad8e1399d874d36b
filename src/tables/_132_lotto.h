#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _132_lotto_COLUMNS(X)  \
    X(_key, int32_t)

class _132_lotto : public TableStore<_132_lotto, int32_t> {
public:
    static constexpr const char* kName = "_132_lotto";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _132_lotto_COLUMNS(TABLE_FIELD)
    };
};

class _132_lotto_Loader final : public TableLoader<_132_lotto> {
public:
    _132_lotto_Loader();
};
