/*
 * Defines the relic option table's out-of-line code from its column list.
 */
#include "tables/_122_relic_option.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_122_relic_option, 8, _122_relic_option_COLUMNS)
