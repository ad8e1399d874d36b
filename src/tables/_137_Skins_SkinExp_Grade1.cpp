/*
 * Provides the out-of-line definitions of the 1-star level table.
 */
#include "tables/_137_Skins_SkinExp_Grade1.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_137_Skins_SkinExp_Grade1, 10, _137_Skins_SkinExp_Grade1_COLUMNS)
