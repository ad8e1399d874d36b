#pragma once
// Laboratory researches paid with gems, level by level.
#include "tables/TableFamily.h"

#define _114_lab_Gem_COLUMNS(X)           \
    X(_key, int32_t)                      \
    X(_name, int32_t)                     \
    X(_order, int32_t)                    \
    X(_use, bool)                         \
    X(_ex, int32_t)                       \
    X(_ex_max, int32_t)                   \
    X(_price_start, int32_t)              \
    X(_price, int32_t)                    \
    X(_price_ratio, int32_t)              \
    X(_max_lv, int32_t)                   \
    X(_buy_condition_lv, int32_t)         \
    X(_buff_type, Table_Enums::EBuffType) \
    X(_buff_params, std::array<float, 5>)

class _114_lab_Gem : public TableStore<_114_lab_Gem, int32_t> {
public:
    static constexpr const char* kName = "_114_lab_Gem";
    struct Values {
        _114_lab_Gem_COLUMNS(TABLE_FIELD)
    };
};

class _114_lab_Gem_Loader final : public TableLoader<_114_lab_Gem> {
public:
    _114_lab_Gem_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_114_lab_Gem>;

namespace tables {
// The price of going from `level` to the next (LevelPrice.h).
int64_t LabPrice(const _114_lab_Gem::Values& row, int32_t level);
}  // namespace tables
