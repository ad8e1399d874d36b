/*
 * Provides the out-of-line definitions of the roulette table from its column list.
 */
#include "tables/_136_Roulette.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_136_Roulette, 10, _136_Roulette_COLUMNS)
