#pragma once
// Relics with their place, set, grade and main option.
#include "tables/TableFamily.h"

#define _120_relic_COLUMNS(X)            \
    X(_key, int32_t)                     \
    X(_table, int32_t)                   \
    X(_index, int32_t)                   \
    X(_name, int32_t)                    \
    X(_ex, int32_t)                      \
    X(_shard_chace, int32_t)             \
    X(_honor_chance, int32_t)            \
    X(_slot, int32_t)                    \
    X(_sort_order, int32_t)              \
    X(_part, Table_Enums::EPart)         \
    X(_type, Table_Enums::ERelicSetType) \
    X(_is_honor, uint8_t)                \
    X(_grade, int32_t)                   \
    X(_drop_type, int32_t)               \
    X(_option, Table_Enums::EOptionType) \
    X(_option_base, float)               \
    X(_option_add, float)                \
    X(_option_rate, float)

class _120_relic : public TableStore<_120_relic, int32_t> {
public:
    static constexpr const char* kName = "_120_relic";
    struct Values {
        _120_relic_COLUMNS(TABLE_FIELD)
    };
};

class _120_relic_Loader final : public TableLoader<_120_relic> {
public:
    _120_relic_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_120_relic>;

namespace tables {
// The main option's value at a reinforce level: each level from 1 to `level`
// turns v into (v + add) + rate × (v + add) × that level, in single precision.
float RelicOptionValue(const _120_relic::Values& row, int32_t level);
}  // namespace tables
