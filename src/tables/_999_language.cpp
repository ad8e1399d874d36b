/*
 * Defines the language name table from its header's column list.
 */
#include "tables/_999_language.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_999_language, 14, _999_language_COLUMNS)
