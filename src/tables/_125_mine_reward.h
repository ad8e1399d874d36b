#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _125_mine_reward_COLUMNS(X)  \
    X(_key, int32_t)

class _125_mine_reward : public TableStore<_125_mine_reward, int32_t> {
public:
    static constexpr const char* kName = "_125_mine_reward";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _125_mine_reward_COLUMNS(TABLE_FIELD)
    };
};

class _125_mine_reward_Loader final : public TableLoader<_125_mine_reward> {
public:
    _125_mine_reward_Loader();
};
