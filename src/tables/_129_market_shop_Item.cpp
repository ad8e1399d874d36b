/*
 * Defines the gem-priced goods table's out-of-line code from its columns.
 */
#include "tables/_129_market_shop_Item.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_129_market_shop_Item, 9, _129_market_shop_Item_COLUMNS)
