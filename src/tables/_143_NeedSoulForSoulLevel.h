#pragma once
// Total soul needed from soul level 0 to each level.
#include <limits>

#include "tables/TableFamily.h"

#define _143_NeedSoulForSoulLevel_COLUMNS(X) \
    X(_key, int32_t)                         \
    X(_need_soul, int64_t)

class _143_NeedSoulForSoulLevel : public TableStore<_143_NeedSoulForSoulLevel, int32_t> {
public:
    static constexpr const char* kName = "_143_NeedSoulForSoulLevel";
    struct Values {
        _143_NeedSoulForSoulLevel_COLUMNS(TABLE_FIELD)
    };
};

class _143_NeedSoulForSoulLevel_Loader final : public TableLoader<_143_NeedSoulForSoulLevel> {
public:
    _143_NeedSoulForSoulLevel_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_143_NeedSoulForSoulLevel>;

namespace tables {
// The soul that raises an ego weapon from soul level `from` by `levels`: the
// difference of the two totals, level 0 costing nothing. A level without a row
// gives the largest 64-bit value, which can never be paid.
int64_t SoulNeed(int32_t from, int32_t levels);
}  // namespace tables
