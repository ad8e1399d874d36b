#include "tables/_114_lab_Obsidian.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_114_lab_Obsidian, 7, _114_lab_Obsidian_COLUMNS)
