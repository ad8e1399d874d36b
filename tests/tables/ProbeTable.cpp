/*
 * Defines the all-words probe table, whose files use key text 01.
 */
#include "ProbeTable.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_900_probe, 1, _900_probe_COLUMNS)
