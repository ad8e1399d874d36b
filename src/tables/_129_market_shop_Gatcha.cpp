/*
 * Defines the draw table's out-of-line code from its column list.
 */
#include "tables/_129_market_shop_Gatcha.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_129_market_shop_Gatcha, 9, _129_market_shop_Gatcha_COLUMNS)
