#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _123_relic_set_option_COLUMNS(X)  \
    X(_key, int32_t)

class _123_relic_set_option : public TableStore<_123_relic_set_option, int32_t> {
public:
    static constexpr const char* kName = "_123_relic_set_option";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _123_relic_set_option_COLUMNS(TABLE_FIELD)
    };
};

class _123_relic_set_option_Loader final : public TableLoader<_123_relic_set_option> {
public:
    _123_relic_set_option_Loader();
};
