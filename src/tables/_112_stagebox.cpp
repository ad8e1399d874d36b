/*
 * Defines the stage box table's out-of-line code from its column list.
 */
#include "tables/_112_stagebox.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_112_stagebox, 7, _112_stagebox_COLUMNS)
