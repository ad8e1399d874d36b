#pragma once
// Roulette entries, one per wheel cell and claim count.
#include "tables/TableFamily.h"

#define _136_Roulette_COLUMNS(X) \
    X(_key, int32_t)             \
    X(_cell_index, int32_t)      \
    X(_claim_count, int32_t)     \
    X(_type, int32_t)            \
    X(_item_count, int32_t)      \
    X(_weight_total, int32_t)

class _136_Roulette : public TableStore<_136_Roulette, int32_t> {
public:
    static constexpr const char* kName = "_136_Roulette";
    struct Values {
        _136_Roulette_COLUMNS(TABLE_FIELD)
    };
};

class _136_Roulette_Loader final : public TableLoader<_136_Roulette> {
public:
    _136_Roulette_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_136_Roulette>;
