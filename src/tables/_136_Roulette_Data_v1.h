#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _136_Roulette_Data_v1_COLUMNS(X)  \
    X(_key, int32_t)

class _136_Roulette_Data_v1 : public TableStore<_136_Roulette_Data_v1, int32_t> {
public:
    static constexpr const char* kName = "_136_Roulette_Data_v1";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _136_Roulette_Data_v1_COLUMNS(TABLE_FIELD)
    };
};

class _136_Roulette_Data_v1_Loader final : public TableLoader<_136_Roulette_Data_v1> {
public:
    _136_Roulette_Data_v1_Loader();
};
