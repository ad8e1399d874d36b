/*
 * Provides the out-of-line definitions of the knockout shop table from its column list.
 */
#include "tables/_142_PVP_KnockoutStage_Shop.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_142_PVP_KnockoutStage_Shop, 11, _142_PVP_KnockoutStage_Shop_COLUMNS)
