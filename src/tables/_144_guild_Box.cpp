/*
 * Turns a chest level's row into a list of rewards.
 */
#include "tables/_144_guild_Box.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_144_guild_Box, 12, _144_guild_Box_COLUMNS)

namespace tables {
std::vector<GuildChestReward> GuildChestRewards(int32_t chestLevel) {
    std::vector<GuildChestReward> rewards;
    const auto* row = _144_guild_Box::GetItem(chestLevel);
    if (!row) return rewards;
    // A type of 0 marks an empty slot: types {3, 0, 5, 0, 0} give two rewards, from slots 0 and 2.
    for (size_t i = 0; i < row->_reward_type.size(); ++i)
        if (row->_reward_type[i] != 0) rewards.push_back({row->_reward_type[i], row->_reward_count[i]});
    return rewards;
}
}  // namespace tables
