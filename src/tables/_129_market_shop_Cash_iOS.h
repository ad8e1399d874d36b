#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _129_market_shop_Cash_iOS_COLUMNS(X)  \
    X(_key, int32_t)

class _129_market_shop_Cash_iOS : public TableStore<_129_market_shop_Cash_iOS, int32_t> {
public:
    static constexpr const char* kName = "_129_market_shop_Cash_iOS";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _129_market_shop_Cash_iOS_COLUMNS(TABLE_FIELD)
    };
};

class _129_market_shop_Cash_iOS_Loader final : public TableLoader<_129_market_shop_Cash_iOS> {
public:
    _129_market_shop_Cash_iOS_Loader();
};
