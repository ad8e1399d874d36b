/*
 * Defines the name filter table, whose only column is its key.
 */
#include "tables/_992_StringFilter_Name.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_992_StringFilter_Name, 13, _992_StringFilter_Name_COLUMNS)
