/*
 * Provides the out-of-line definitions of the ability level table from its column list.
 */
#include "tables/_139_ability_exp.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_139_ability_exp, 11, _139_ability_exp_COLUMNS)
