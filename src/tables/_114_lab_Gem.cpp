#include "tables/_114_lab_Gem.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_114_lab_Gem, 7, _114_lab_Gem_COLUMNS)
