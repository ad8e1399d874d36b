/*
 * Provides the out-of-line definitions of the 2-star level table.
 */
#include "tables/_137_Skins_SkinExp_Grade2.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_137_Skins_SkinExp_Grade2, 10, _137_Skins_SkinExp_Grade2_COLUMNS)
