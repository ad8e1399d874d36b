#pragma once
// One row per stage number, in ascending order: background, wave timer and wave monsters.
#include "tables/TableFamily.h"

#define _105_stage_COLUMNS(X)                 \
    X(_key, int32_t)                          \
    X(_bg, uint8_t)                           \
    X(_regen_time, uint8_t)                   \
    X(_boss, int32_t)                         \
    X(_mon, std::array<int32_t, 3>)           \
    X(_mon_count_min, std::array<uint8_t, 3>) \
    X(_mon_count_max, std::array<uint8_t, 3>)

class _105_stage : public TableStore<_105_stage, int32_t> {
public:
    static constexpr const char* kName = "_105_stage";
    struct Values {
        _105_stage_COLUMNS(TABLE_FIELD)
    };
};

class _105_stage_Loader final : public TableLoader<_105_stage> {
public:
    _105_stage_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_105_stage>;
