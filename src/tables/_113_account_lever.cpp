/*
 * Defines the `_113_account_lever` table's out-of-line code from its column list.
 */
#include "tables/_113_account_lever.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_113_account_lever, 7, _113_account_lever_COLUMNS)
