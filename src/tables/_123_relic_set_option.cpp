/*
 * Defines the relic set bonus table's out-of-line code from its columns.
 */
#include "tables/_123_relic_set_option.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_123_relic_set_option, 8, _123_relic_set_option_COLUMNS)
