#pragma once
// Functional upgrades bought level by level with gems.
#include "tables/TableFamily.h"

#define _128_shop_Functionality_COLUMNS(X) \
    X(_key, int32_t)                       \
    X(_type, Table_Enums::EShopType)       \
    X(_order, int32_t)                     \
    X(_ex, int32_t)                        \
    X(_ex_max, int32_t)                    \
    X(_use, bool)                          \
    X(_start_price, int32_t)               \
    X(_price, int32_t)                     \
    X(_price_ratio, int32_t)               \
    X(_max_lv, int32_t)                    \
    X(_buy_condition_lv, int32_t)          \
    X(_shop_params, std::array<float, 3>)  \
    X(_shop_param_int, int32_t)

class _128_shop_Functionality : public TableStore<_128_shop_Functionality, int32_t> {
public:
    static constexpr const char* kName = "_128_shop_Functionality";
    struct Values {
        _128_shop_Functionality_COLUMNS(TABLE_FIELD)
    };
};

class _128_shop_Functionality_Loader final : public TableLoader<_128_shop_Functionality> {
public:
    _128_shop_Functionality_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_128_shop_Functionality>;

namespace tables {
// The gem price of the level after `level`, in 64 bits; a level is added only
// below `_max_lv`.
int64_t FunctionalityPrice(const _128_shop_Functionality::Values& row, int32_t level);
bool FunctionalityCanLevelUp(const _128_shop_Functionality::Values& row, int32_t level);
}  // namespace tables
