/*
 * Provides the out-of-line definitions of the infinity stage table from its column list.
 */
#include "tables/_138_room_infinite.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_138_room_infinite, 11, _138_room_infinite_COLUMNS)
