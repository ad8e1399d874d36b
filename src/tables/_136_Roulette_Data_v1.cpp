/*
 * Defines the key-only table, whose header still marks its columns as pending.
 */
#include "tables/_136_Roulette_Data_v1.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_136_Roulette_Data_v1, 10, _136_Roulette_Data_v1_COLUMNS)
