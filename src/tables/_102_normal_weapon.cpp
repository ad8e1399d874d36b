/*
 * Builds the normal weapon table's loader from its header's column list.
 */
#include "tables/_102_normal_weapon.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_102_normal_weapon, 2, _102_normal_weapon_COLUMNS)
