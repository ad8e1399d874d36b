#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _136_Roulette_COLUMNS(X)  \
    X(_key, int32_t)

class _136_Roulette : public TableStore<_136_Roulette, int32_t> {
public:
    static constexpr const char* kName = "_136_Roulette";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _136_Roulette_COLUMNS(TABLE_FIELD)
    };
};

class _136_Roulette_Loader final : public TableLoader<_136_Roulette> {
public:
    _136_Roulette_Loader();
};
