#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _115_worldmap_stage_reward_COLUMNS(X)  \
    X(_key, int32_t)

class _115_worldmap_stage_reward : public TableStore<_115_worldmap_stage_reward, int32_t> {
public:
    static constexpr const char* kName = "_115_worldmap_stage_reward";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _115_worldmap_stage_reward_COLUMNS(TABLE_FIELD)
    };
};

class _115_worldmap_stage_reward_Loader final : public TableLoader<_115_worldmap_stage_reward> {
public:
    _115_worldmap_stage_reward_Loader();
};
