/*
 * Provides the out-of-line definitions of the guide mission table from its column list.
 */
#include "tables/_134_guide_mission.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_134_guide_mission, 10, _134_guide_mission_COLUMNS)
