#include "tables/_143_NeedSoulForSoulLevel.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_143_NeedSoulForSoulLevel, 11, _143_NeedSoulForSoulLevel_COLUMNS)
