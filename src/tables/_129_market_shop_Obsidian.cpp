/*
 * Defines the obsidian offer table's out-of-line code from its column list.
 */
#include "tables/_129_market_shop_Obsidian.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_129_market_shop_Obsidian, 9, _129_market_shop_Obsidian_COLUMNS)
