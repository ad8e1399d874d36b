/*
 * Provides the out-of-line definitions of the lotto table from its column list.
 */
#include "tables/_132_lotto.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_132_lotto, 10, _132_lotto_COLUMNS)
