/*
 * Builds the ego weapon table's loader from its header's column list.
 */
#include "tables/_103_ego_weapon.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_103_ego_weapon, 2, _103_ego_weapon_COLUMNS)
