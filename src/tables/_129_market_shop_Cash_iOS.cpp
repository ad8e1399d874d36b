/*
 * Defines the iOS cash table, whose column list holds only the key.
 */
#include "tables/_129_market_shop_Cash_iOS.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_129_market_shop_Cash_iOS, 8, _129_market_shop_Cash_iOS_COLUMNS)
