/*
 * Builds the skill table's loader from its header's column list.
 */
#include "tables/_106_skill.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_106_skill, 4, _106_skill_COLUMNS)
