#include "tables/_120_relic.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_120_relic, 7, _120_relic_COLUMNS)
