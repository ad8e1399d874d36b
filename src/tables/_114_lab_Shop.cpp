/*
 * Defines the laboratory shop table's out-of-line code from its column list.
 */
#include "tables/_114_lab_Shop.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_114_lab_Shop, 7, _114_lab_Shop_COLUMNS)
