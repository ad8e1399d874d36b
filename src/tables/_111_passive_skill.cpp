/*
 * Defines the passive skill table's out-of-line code from its column list.
 */
#include "tables/_111_passive_skill.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_111_passive_skill, 6, _111_passive_skill_COLUMNS)
