/*
 * Defines the weapon exhibition table's out-of-line code from its column list.
 */
#include "tables/_116_contents_weapon.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_116_contents_weapon, 7, _116_contents_weapon_COLUMNS)
