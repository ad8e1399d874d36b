#pragma once
// Ten parameters per key; loaded, never read.
#include "tables/TableFamily.h"

#define _132_lotto_COLUMNS(X) \
    X(_key, int32_t)          \
    X(_parameter, std::array<int32_t, 10>)

class _132_lotto : public TableStore<_132_lotto, int32_t> {
public:
    static constexpr const char* kName = "_132_lotto";
    struct Values {
        _132_lotto_COLUMNS(TABLE_FIELD)
    };
};

class _132_lotto_Loader final : public TableLoader<_132_lotto> {
public:
    _132_lotto_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_132_lotto>;
