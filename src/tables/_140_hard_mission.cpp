/*
 * Provides the out-of-line definitions of the hard mission table from its column list.
 */
#include "tables/_140_hard_mission.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_140_hard_mission, 11, _140_hard_mission_COLUMNS)
