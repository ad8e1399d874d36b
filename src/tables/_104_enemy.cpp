#include "tables/_104_enemy.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_104_enemy, 3, _104_enemy_COLUMNS)
