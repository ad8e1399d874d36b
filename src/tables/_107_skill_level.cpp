/*
 * Builds the skill level table's loader from its header's column list.
 */
#include "tables/_107_skill_level.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_107_skill_level, 5, _107_skill_level_COLUMNS)
