/*
 * Provides the out-of-line definitions of the contents lock table from its column list.
 */
#include "tables/_135_contents_lock.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_135_contents_lock, 10, _135_contents_lock_COLUMNS)
