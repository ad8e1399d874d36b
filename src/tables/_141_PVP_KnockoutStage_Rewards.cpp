/*
 * Provides the out-of-line definitions of the knockout reward table from its column list.
 */
#include "tables/_141_PVP_KnockoutStage_Rewards.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_141_PVP_KnockoutStage_Rewards, 11, _141_PVP_KnockoutStage_Rewards_COLUMNS)
