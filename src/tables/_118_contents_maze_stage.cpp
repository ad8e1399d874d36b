/*
 * Defines the maze stage table's out-of-line code from its column list.
 */
#include "tables/_118_contents_maze_stage.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_118_contents_maze_stage, 7, _118_contents_maze_stage_COLUMNS)
