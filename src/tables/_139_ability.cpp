#include "tables/_139_ability.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_139_ability, 11, _139_ability_COLUMNS)
