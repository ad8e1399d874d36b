/*
 * Defines the projectile table's out-of-line code from its header's column list.
 */
#include "tables/_110_projectile.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_110_projectile, 6, _110_projectile_COLUMNS)
