/*
 * Provides the out-of-line definitions of the graduation reward table from its column list.
 */
#include "tables/_140_hard_mission_Reward.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_140_hard_mission_Reward, 11, _140_hard_mission_Reward_COLUMNS)
