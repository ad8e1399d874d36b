/*
 * Provides the out-of-line definitions of the iOS package table from its column list.
 */
#include "tables/_129_market_shop_Package_iOS.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_129_market_shop_Package_iOS, 9, _129_market_shop_Package_iOS_COLUMNS)
