#include "tables/_144_guild_Box.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_144_guild_Box, 12, _144_guild_Box_COLUMNS)
