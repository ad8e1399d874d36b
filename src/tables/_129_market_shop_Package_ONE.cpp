/*
 * Provides the out-of-line definitions of the ONE package table from its column list.
 */
#include "tables/_129_market_shop_Package_ONE.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_129_market_shop_Package_ONE, 9, _129_market_shop_Package_ONE_COLUMNS)
