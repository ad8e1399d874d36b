#pragma once
// World-map rewards for the accumulated number of cleared stages.
#include "tables/TableFamily.h"

#define _115_worldmap_stage_reward_COLUMNS(X) \
    X(_key, int32_t)                          \
    X(_name, int32_t)                         \
    X(_condition_stage, int32_t)              \
    X(_reward_type, Table_Enums::EItemType)   \
    X(_value, std::array<int32_t, 2>)

class _115_worldmap_stage_reward : public TableStore<_115_worldmap_stage_reward, int32_t> {
public:
    static constexpr const char* kName = "_115_worldmap_stage_reward";
    struct Values {
        _115_worldmap_stage_reward_COLUMNS(TABLE_FIELD)
    };
};

class _115_worldmap_stage_reward_Loader final : public TableLoader<_115_worldmap_stage_reward> {
public:
    _115_worldmap_stage_reward_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_115_worldmap_stage_reward>;
