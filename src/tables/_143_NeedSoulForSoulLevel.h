#pragma once
// Total soul needed from soul level 0 to each level.
#include "tables/TableFamily.h"

#define _143_NeedSoulForSoulLevel_COLUMNS(X) \
    X(_key, int32_t)        \
    X(_need_soul, int64_t)

class _143_NeedSoulForSoulLevel : public TableStore<_143_NeedSoulForSoulLevel, int32_t> {
public:
    static constexpr const char* kName = "_143_NeedSoulForSoulLevel";
    struct Values {
        _143_NeedSoulForSoulLevel_COLUMNS(TABLE_FIELD)
    };
};

class _143_NeedSoulForSoulLevel_Loader final : public TableLoader<_143_NeedSoulForSoulLevel> {
public:
    _143_NeedSoulForSoulLevel_Loader();
};
