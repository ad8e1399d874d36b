#pragma once
// Damage steps of the mine's reward list.
#include "tables/TableFamily.h"

#define _125_mine_reward_COLUMNS(X) \
    X(_key, int32_t)                \
    X(_damage, int32_t)             \
    X(_reward, int32_t)

class _125_mine_reward : public TableStore<_125_mine_reward, int32_t> {
public:
    static constexpr const char* kName = "_125_mine_reward";
    struct Values {
        _125_mine_reward_COLUMNS(TABLE_FIELD)
    };
};

class _125_mine_reward_Loader final : public TableLoader<_125_mine_reward> {
public:
    _125_mine_reward_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_125_mine_reward>;
