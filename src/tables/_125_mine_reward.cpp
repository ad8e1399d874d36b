/*
 * Defines the mine reward table's out-of-line code from its column list.
 */
#include "tables/_125_mine_reward.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_125_mine_reward, 8, _125_mine_reward_COLUMNS)
