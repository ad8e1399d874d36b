/*
 * Defines the `_129_market_shop_Cash_ONE` table's out-of-line code from its column list.
 */
#include "tables/_129_market_shop_Cash_ONE.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_129_market_shop_Cash_ONE, 9, _129_market_shop_Cash_ONE_COLUMNS)
