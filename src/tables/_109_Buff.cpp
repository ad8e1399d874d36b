/*
 * Defines the buff table's out-of-line code from its header's column list.
 */
#include "tables/_109_Buff.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_109_Buff, 6, _109_Buff_COLUMNS)
