#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _143_NeedSoulForSoulLevel_COLUMNS(X)  \
    X(_key, int32_t)

class _143_NeedSoulForSoulLevel : public TableStore<_143_NeedSoulForSoulLevel, int32_t> {
public:
    static constexpr const char* kName = "_143_NeedSoulForSoulLevel";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _143_NeedSoulForSoulLevel_COLUMNS(TABLE_FIELD)
    };
};

class _143_NeedSoulForSoulLevel_Loader final : public TableLoader<_143_NeedSoulForSoulLevel> {
public:
    _143_NeedSoulForSoulLevel_Loader();
};
