/*
 * Defines the world-map stage reward table's out-of-line code from its columns.
 */
#include "tables/_115_worldmap_stage_reward.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_115_worldmap_stage_reward, 7, _115_worldmap_stage_reward_COLUMNS)
