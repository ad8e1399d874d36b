/*
 * Defines the maze shop table's out-of-line code from its column list.
 */
#include "tables/_126_maze_shop.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_126_maze_shop, 8, _126_maze_shop_COLUMNS)
