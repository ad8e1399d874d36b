#include "tables/_137_Skins.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_137_Skins, 10, _137_Skins_COLUMNS)
