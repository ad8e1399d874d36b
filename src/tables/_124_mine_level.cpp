/*
 * Defines the mine level table's out-of-line code from its column list.
 */
#include "tables/_124_mine_level.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_124_mine_level, 8, _124_mine_level_COLUMNS)
