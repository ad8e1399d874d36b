/*
 * Provides the out-of-line definitions of the random box table from its column list.
 */
#include "tables/_130_Randombox.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_130_Randombox, 9, _130_Randombox_COLUMNS)
