#include "tables/_128_shop_Functionality.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_128_shop_Functionality, 8, _128_shop_Functionality_COLUMNS)
