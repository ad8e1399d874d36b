#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _129_market_shop_Item_COLUMNS(X)  \
    X(_key, int32_t)

class _129_market_shop_Item : public TableStore<_129_market_shop_Item, int32_t> {
public:
    static constexpr const char* kName = "_129_market_shop_Item";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _129_market_shop_Item_COLUMNS(TABLE_FIELD)
    };
};

class _129_market_shop_Item_Loader final : public TableLoader<_129_market_shop_Item> {
public:
    _129_market_shop_Item_Loader();
};
