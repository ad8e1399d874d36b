#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _122_relic_option_COLUMNS(X)  \
    X(_key, int32_t)

class _122_relic_option : public TableStore<_122_relic_option, int32_t> {
public:
    static constexpr const char* kName = "_122_relic_option";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _122_relic_option_COLUMNS(TABLE_FIELD)
    };
};

class _122_relic_option_Loader final : public TableLoader<_122_relic_option> {
public:
    _122_relic_option_Loader();
};
