/*
 * Builds the global value table's loader from its header's column list.
 */
#include "tables/_101_global_value.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_101_global_value, 2, _101_global_value_COLUMNS)
