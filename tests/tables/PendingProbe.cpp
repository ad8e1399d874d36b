/*
 * Defines the key-only probe table from its one-entry column list.
 */
#include "PendingProbe.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_901_pending_probe, 3, _901_pending_probe_COLUMNS)
