#pragma once
// Packages sold through the ONE store; the player download patches `_name` and `_order`.
#include "tables/TableFamily.h"
#include "tables/_129_market_shop_columns.h"

#define _129_market_shop_Package_ONE_COLUMNS(X) _129_market_shop_Package_COLUMNS(X)

class _129_market_shop_Package_ONE : public TableStore<_129_market_shop_Package_ONE, int32_t> {
public:
    static constexpr const char* kName = "_129_market_shop_Package_ONE";
    struct Values {
        _129_market_shop_Package_ONE_COLUMNS(TABLE_FIELD)
    };
};

class _129_market_shop_Package_ONE_Loader final : public TableLoader<_129_market_shop_Package_ONE> {
public:
    _129_market_shop_Package_ONE_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_129_market_shop_Package_ONE>;
