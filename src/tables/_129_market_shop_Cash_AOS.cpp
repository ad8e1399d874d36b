/*
 * Defines the Android gem product table's out-of-line code from its columns.
 */
#include "tables/_129_market_shop_Cash_AOS.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_129_market_shop_Cash_AOS, 8, _129_market_shop_Cash_AOS_COLUMNS)
