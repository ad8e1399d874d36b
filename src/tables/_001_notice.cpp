/*
 * Builds the notice table's loader from the column list in its header.
 */
#include "tables/_001_notice.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_001_notice, 1, _001_notice_COLUMNS)
