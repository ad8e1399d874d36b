/*
 * Defines the Android package table's out-of-line code from its column list.
 */
#include "tables/_129_market_shop_Package_AOS.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_129_market_shop_Package_AOS, 9, _129_market_shop_Package_AOS_COLUMNS)
