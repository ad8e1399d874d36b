#pragma once
// Guild chest levels with their five reward slots.
#include "tables/TableFamily.h"

#define _144_guild_Box_COLUMNS(X)           \
    X(_key, int32_t)                        \
    X(_exp_require, int32_t)                \
    X(_reward_type, std::array<int32_t, 5>) \
    X(_reward_count, std::array<int32_t, 5>)

class _144_guild_Box : public TableStore<_144_guild_Box, int32_t> {
public:
    static constexpr const char* kName = "_144_guild_Box";
    struct Values {
        _144_guild_Box_COLUMNS(TABLE_FIELD)
    };
};

class _144_guild_Box_Loader final : public TableLoader<_144_guild_Box> {
public:
    _144_guild_Box_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_144_guild_Box>;

namespace tables {
struct GuildChestReward {
    int32_t type = 0;  // an EItemType number
    int32_t count = 0;
};
// The filled slots of the chest at a level, in slot order; none without a row.
std::vector<GuildChestReward> GuildChestRewards(int32_t chestLevel);
}  // namespace tables
