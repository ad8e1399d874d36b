#include "tables/_144_guild_Exp.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_144_guild_Exp, 12, _144_guild_Exp_COLUMNS)
