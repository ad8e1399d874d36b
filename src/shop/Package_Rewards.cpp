/*
 * Turns package and gem rows of the three stores into one common form, then reads the goods out of
 * it. The constructors pass their row to one of two templates, which works because the stores'
 * rows share column names. GoodsPairs and the amount getters then work on the copied arrays and no
 * longer need the row. Array lengths follow the table data, so amounts are read through a bounds
 * check.
 */
#include "shop/Package_Rewards.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"

using Table_Enums::EItemType;

namespace {

// Gives the vector the row's own length in place of the default 10 or 2, which is why later reads
// cannot assume a fixed size.
template <class Array>
std::vector<int32_t> Copy(const Array& values) {
    return std::vector<int32_t>(values.begin(), values.end());
}

template <class Row>
void FromPackage(Package_Rewards& r, const Row& row) {
    r._key = row._key;
    r._product_id = row._product_id;
    r._order = row._order;
    r._use = row._use;
    r._limited = row._limited;
    r._name = row._name;
    r._desc = row._desc;
    r._max_buy_count = row._max_buy_count;
    r._price = row._price;
    r._discount_rate = row._discount_rate;
    r._buy_condition_lv = row._buy_condition_lv;
    r._d_limited = row._d_limited;
    r._w_limited = row._w_limited;
    r._m_limited = row._m_limited;
    r._show_gagha_type = row._show_gagha_type;
    r._show_remain_time = row._show_remain_time;
    r._point = row._point;
    r._promotion_color = row._promotion_color;
    r._goods_type = Copy(row._goods_type);
    r._goods_count = Copy(row._goods_count);
    r._daily_type = Copy(row._daily_type);
    r._daily_count = Copy(row._daily_count);
    r._daily_days = Copy(row._daily_days);
    r._add_desc = Copy(row._add_desc);
}

// A gem row is treated as a package with one good in entry 0. That entry exists because the
// members start at length 10; the remaining entries stay 0 and are skipped as empty. Key, product
// id and price keep their defaults, so callers must not look for them here.
template <class Row>
void FromCash(Package_Rewards& r, const Row& row) {
    r._name = row._name;
    r._desc = row._desc;
    r._point = row._point;
    r._goods_type[0] = static_cast<int32_t>(row._count_type);
    r._goods_count[0] = row._count;
}

// Data shorter than its type array costs an error log and a 0, not a read past the end.
int32_t At(const std::vector<int32_t>& values, size_t i, const Package_Rewards& r, const char* column) {
    if (i < values.size()) return values[i];
    engine::log::Error("Data Error : package " + std::to_string(r._key) + " has no " + column + "[" +
                       std::to_string(i) + "]; read as 0");
    return 0;
}

}  // namespace

Package_Rewards::Package_Rewards(const _129_market_shop_Package_AOS::Values& row) {
    FromPackage(*this, row);
}
Package_Rewards::Package_Rewards(const _129_market_shop_Package_iOS::Values& row) {
    FromPackage(*this, row);
}
Package_Rewards::Package_Rewards(const _129_market_shop_Package_ONE::Values& row) {
    FromPackage(*this, row);
}
Package_Rewards::Package_Rewards(const _129_market_shop_Cash_AOS::Values& row) {
    FromCash(*this, row);
}
Package_Rewards::Package_Rewards(const _129_market_shop_Cash_iOS::Values& row) {
    FromCash(*this, row);
}
Package_Rewards::Package_Rewards(const _129_market_shop_Cash_ONE::Values& row) {
    FromCash(*this, row);
}

int32_t Package_Rewards::GoodsCount(size_t i) const {
    return At(_goods_count, i, *this, "_goods_count");
}
int32_t Package_Rewards::DailyCount(size_t j) const {
    return At(_daily_count, j, *this, "_daily_count");
}
int32_t Package_Rewards::DailyDays(size_t j) const {
    return At(_daily_days, j, *this, "_daily_days");
}
// Unlike the amounts, a missing entry here is read as 0 without a log.
int32_t Package_Rewards::AddDesc(size_t i) const {
    return i < _add_desc.size() ? _add_desc[i] : 0;
}

std::vector<Package_Rewards::Pair> Package_Rewards::GoodsPairs() const {
    std::vector<Pair> pairs;
    for (size_t i = 0; i < _goods_type.size(); ++i) {
        const int32_t type = _goods_type[i];
        // Checked before the cast so that no value outside the known range becomes an EItemType;
        // the other entries are still processed.
        if (type < 0 || type > kLastItemType) {
            engine::log::Error("Data Error : Package Reward Type is Wrong!");
            continue;
        }
        // Type 0 marks an unused entry, which is normal and not logged.
        if (type == 0) continue;
        const auto t = static_cast<EItemType>(type);
        auto same = std::find_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.first == t; });
        // Two entries of one ordinary type with 100 and 50 become a single pair of 150. Adding up
        // two row keys would name an unrelated item, so those types always get a pair of their
        // own.
        if (same == pairs.end() || t == EItemType::Ability_Item || t == EItemType::Skin_Item)
            pairs.emplace_back(t, GoodsCount(i));
        else  // held at the int range rather than wrapped
            same->second = static_cast<int32_t>(
                std::clamp<int64_t>(int64_t{same->second} + GoodsCount(i), INT32_MIN, INT32_MAX));
    }
    return pairs;
}

// A count, not an index limit: types {0, 5} give 1 although the entry in use is at index 1.
size_t Package_Rewards::DailyShown() const {
    return static_cast<size_t>(
        std::count_if(_daily_type.begin(), _daily_type.end(), [](int32_t t) { return t > 0; }));
}
