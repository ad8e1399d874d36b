#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _128_shop_Functionality_COLUMNS(X)  \
    X(_key, int32_t)

class _128_shop_Functionality : public TableStore<_128_shop_Functionality, int32_t> {
public:
    static constexpr const char* kName = "_128_shop_Functionality";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _128_shop_Functionality_COLUMNS(TABLE_FIELD)
    };
};

class _128_shop_Functionality_Loader final : public TableLoader<_128_shop_Functionality> {
public:
    _128_shop_Functionality_Loader();
};
