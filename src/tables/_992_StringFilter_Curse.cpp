/*
 * Defines the curse word table, whose rows are keyed by string.
 */
#include "tables/_992_StringFilter_Curse.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_992_StringFilter_Curse, 13, _992_StringFilter_Curse_COLUMNS)
