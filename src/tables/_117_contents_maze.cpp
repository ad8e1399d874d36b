/*
 * Defines the maze table's out-of-line code from its column list.
 */
#include "tables/_117_contents_maze.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_117_contents_maze, 7, _117_contents_maze_COLUMNS)
