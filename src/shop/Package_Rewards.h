#pragma once
// A package's goods and daily goods in one form, made from a package row or a gem row of
// any of the three stores. The detail popup and the promotion cards show it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tables/Table_Enums.h"
#include "tables/_129_market_shop_Cash_AOS.h"
#include "tables/_129_market_shop_Cash_ONE.h"
#include "tables/_129_market_shop_Cash_iOS.h"
#include "tables/_129_market_shop_Package_AOS.h"
#include "tables/_129_market_shop_Package_ONE.h"
#include "tables/_129_market_shop_Package_iOS.h"

class Package_Rewards {
public:
    using Pair = std::pair<Table_Enums::EItemType, int32_t>;
    static constexpr int32_t kLastItemType = 66;

    int32_t _key = 0;
    std::string _product_id;
    int32_t _order = 0;
    bool _use = false;
    int32_t _tab = 0;  // no source fills it
    int32_t _limited = 0;
    int32_t _name = 0;
    int32_t _desc = 0;
    int32_t _max_buy_count = 0;
    int32_t _price = 0;
    int32_t _discount_rate = 0;
    int32_t _buy_condition_lv = 0;
    int32_t _d_limited = 0, _w_limited = 0, _m_limited = 0;
    Table_Enums::EItemType _show_gagha_type = Table_Enums::EItemType::None;
    bool _show_remain_time = false;
    int32_t _point = 0;
    int32_t _promotion_color = 0;
    std::vector<int32_t> _goods_type = std::vector<int32_t>(10, 0);
    std::vector<int32_t> _goods_count = std::vector<int32_t>(10, 0);
    std::vector<int32_t> _daily_type = std::vector<int32_t>(2, 0);
    std::vector<int32_t> _daily_count = std::vector<int32_t>(2, 0);
    std::vector<int32_t> _daily_days = std::vector<int32_t>(2, 0);
    std::vector<int32_t> _add_desc = std::vector<int32_t>(2, 0);

    Package_Rewards() = default;
    explicit Package_Rewards(const _129_market_shop_Package_AOS::Values& row);
    explicit Package_Rewards(const _129_market_shop_Package_iOS::Values& row);
    explicit Package_Rewards(const _129_market_shop_Package_ONE::Values& row);
    explicit Package_Rewards(const _129_market_shop_Cash_AOS::Values& row);
    explicit Package_Rewards(const _129_market_shop_Cash_iOS::Values& row);
    explicit Package_Rewards(const _129_market_shop_Cash_ONE::Values& row);

    // The goods merged by type in first-occurrence order; ability and skin items, whose
    // amount is a row key, stay apart. A type outside 0 .. 66 is logged and left out.
    std::vector<Pair> GoodsPairs() const;
    // Entry i of an amount array; a row shorter than its types reads 0 there, logged.
    int32_t GoodsCount(size_t i) const;
    int32_t DailyCount(size_t j) const;
    int32_t DailyDays(size_t j) const;
    int32_t AddDesc(size_t i) const;
    // The daily entries whose type is above 0.
    size_t DailyShown() const;
};
