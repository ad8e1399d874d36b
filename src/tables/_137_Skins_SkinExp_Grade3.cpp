/*
 * Provides the out-of-line definitions of the 3-star level table.
 */
#include "tables/_137_Skins_SkinExp_Grade3.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_137_Skins_SkinExp_Grade3, 11, _137_Skins_SkinExp_Grade3_COLUMNS)
