#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _120_relic_COLUMNS(X)  \
    X(_key, int32_t)

class _120_relic : public TableStore<_120_relic, int32_t> {
public:
    static constexpr const char* kName = "_120_relic";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _120_relic_COLUMNS(TABLE_FIELD)
    };
};

class _120_relic_Loader final : public TableLoader<_120_relic> {
public:
    _120_relic_Loader();
};
