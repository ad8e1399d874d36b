/*
 * Declares the draw table, with its row struct, store and loader all tied to one column list that
 * the source file reuses.
 */
#pragma once
// A draw table with the random-box layout; loaded, never read.
#include "tables/TableFamily.h"

// `_open_item`, `_chance` and `_count` each have ten entries, so one index from 0 to 9 is valid in
// all three; keep their lengths equal. `_price_type` and the entries of `_open_item` share the
// EItemType enum.
#define _129_market_shop_Gatcha_COLUMNS(X)                \
    X(_key, int32_t)                                      \
    X(_box_name, int32_t)                                 \
    X(_type, Table_Enums::ERandomBoxType)                 \
    X(_condition_lv, int32_t)                             \
    X(_price_type, Table_Enums::EItemType)                \
    X(_price, int32_t)                                    \
    X(_open_item, std::array<Table_Enums::EItemType, 10>) \
    X(_chance, std::array<int32_t, 10>)                   \
    X(_count, std::array<int32_t, 10>)

class _129_market_shop_Gatcha : public TableStore<_129_market_shop_Gatcha, int32_t> {
public:
    static constexpr const char* kName = "_129_market_shop_Gatcha";
    struct Values {
        _129_market_shop_Gatcha_COLUMNS(TABLE_FIELD)
    };
};

class _129_market_shop_Gatcha_Loader final : public TableLoader<_129_market_shop_Gatcha> {
public:
    _129_market_shop_Gatcha_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_129_market_shop_Gatcha>;
