/*
 * Defines the text table from the column list in its header.
 */
#include "tables/_991_text.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_991_text, 12, _991_text_COLUMNS)
