/*
 * Builds the stage table's loader from its header's column list.
 */
#include "tables/_105_stage.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_105_stage, 3, _105_stage_COLUMNS)
