#include "tables/_127_quest.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_127_quest, 8, _127_quest_COLUMNS)
