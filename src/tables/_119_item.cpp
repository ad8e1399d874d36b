/*
 * Defines the item text table's out-of-line code from its column list.
 */
#include "tables/_119_item.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_119_item, 7, _119_item_COLUMNS)
