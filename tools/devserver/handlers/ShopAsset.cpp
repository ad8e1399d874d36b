// The asset tab's goods paid with gems:
//   "/get_shop_asset_item": the seconds left of the three purchase waits
//       ("remain_time_weapon_stone_2", "remain_time_infinity_marble_time",
//       "remain_time_soul_stone_6star_time"), from the account's last purchase of keys 6,
//       8 and 7 and the waits of global values 1011110, 1011126 and 1011125.
//   "/buy_shop_asset_item" {shop_item_data_key}: a `_129_market_shop_Item` row, for its
//       `_price` in gems; keys 6, 7 and 8 only once their wait has passed, which then
//       restarts. Keys 1 to 8 grant their goods as the client does (obsidian, weapon stone
//       1, relic stone, one tier-10 weapon, ten and a shining one, weapon stone 2, 6-star
//       soul stones, infinity marbles); other keys only take the gems.
//   "/buy_shop_obsidian" {shop_obsidian_data_key}: a `_129_market_shop_Obsidian` row for its
//       `_price` in gems; "reward_obsidian" = `_count` and `_bonus`, each with the bonus of
//       the account level (ObsidianBonus, as the client shows it).
// A refusal changes nothing.
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "FeatureRecords.h"
#include "Grants.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"
#include "engine/base/Time.h"
#include "shop/ObsidianBonus.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadRequest = -2;
constexpr std::int64_t kNoRow = -113103001;
constexpr std::int64_t kTooFewGems = -113103002;
constexpr std::int64_t kWaiting = -113103003;
constexpr std::int64_t kRange = -113103004;

// The client's item types the goods are paid into.
constexpr std::int64_t kObsidian = 1, kRelicStone = 9, kWeaponStone1 = 10, kWeaponStone2 = 11,
                       kWeaponNor10 = 21, kWeaponNor10Shine = 26, kInfinityMarble = 52, kSoulStone6 = 64;

// A waited good: its key, the record's time of the last purchase, the wait's global value.
struct Waited {
    std::int64_t key;
    const char* lastAt;
    std::int64_t waitValue;
    const char* reply;
};
constexpr Waited kWaited[] = {
    {6, "weapon_stone_2_at", 1011110, "remain_time_weapon_stone_2"},
    {8, "infinity_marble_at", 1011126, "remain_time_infinity_marble_time"},
    {7, "soul_stone_6star_at", 1011125, "remain_time_soul_stone_6star_time"},
};

using Refusal = WeaponModel::Refusal;

const nlohmann::json* Row(const char* table, std::int64_t key) {
    for (const auto& row : tables::Rows(table))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

std::int64_t Col(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

std::int64_t Remain(const nlohmann::json& record, const Waited& w, std::int64_t now) {
    const std::int64_t last = record.value(w.lastAt, std::int64_t{0});
    if (last <= 0) return 0;
    const std::int64_t wait = tables::GlobalValue1(w.waitValue).value_or(0);
    return std::max<std::int64_t>(0, last + wait - now);
}

Reply GetShopAssetItem(Call&, Account& a) {
    const nlohmann::json& record = FeatureRecord(a, "shop_asset");
    const std::int64_t now = engine::time::NowUnix();
    Json body = Json::object();
    body["status"] = 1;
    for (const Waited& w : kWaited) body[w.reply] = Remain(record, w, now);
    return Reply::Ok(std::move(body));
}

std::optional<Refusal> GrantGood(WeaponModel& m, std::int64_t key, std::int64_t count) {
    struct Part {
        std::int64_t type, count;
    };
    std::vector<Part> parts;
    switch (key) {
        case 1:
            parts = {{kObsidian, count}};
            break;
        case 2:
            parts = {{kWeaponStone1, count}};
            break;
        case 3:
            parts = {{kRelicStone, count}};
            break;
        case 4:
            parts = {{kWeaponNor10, 1}};
            break;
        case 5:
            parts = {{kWeaponNor10, 10}, {kWeaponNor10Shine, 1}};
            break;
        case 6:
            parts = {{kWeaponStone2, count}};
            break;
        case 7:
            parts = {{kSoulStone6, count}};
            break;
        case 8:
            parts = {{kInfinityMarble, count}};
            break;
        default:
            break;
    }
    for (const Part& p : parts)
        if (engine::Status granted = GrantReward(m, p.type, p.count); !granted)
            return Refusal{kRange, granted.error()};
    return std::nullopt;
}

Reply BuyShopAssetItem(Call& call, Account& a) {
    return OnModelAndRecord(
        call, a, FeatureRecord(a, "shop_asset"),
        [&](WeaponModel& m, nlohmann::json& record, Json&) -> std::optional<Refusal> {
            const auto key = RequestInt(call.request, "shop_item_data_key");
            if (!key) return Refusal{kBadRequest, "needs \"shop_item_data_key\", a whole number"};
            const nlohmann::json* row = Row("_129_market_shop_Item", *key);
            if (!row) return Refusal{kNoRow, "no _129_market_shop_Item row " + std::to_string(*key)};
            const std::int64_t now = engine::time::NowUnix();
            const Waited* waited = nullptr;
            for (const Waited& w : kWaited)
                if (w.key == *key) waited = &w;
            if (waited)
                if (const std::int64_t left = Remain(record, *waited, now); left > 0)
                    return Refusal{kWaiting,
                                   "the good can be bought again in " + std::to_string(left) + " s"};
            const std::int64_t price = Col(*row, "_price");
            if (price < 0 || !m.TakeGems(price))
                return Refusal{kTooFewGems, "costs " + std::to_string(price) + " gems"};
            if (auto refused = GrantGood(m, *key, Col(*row, "_count"))) return refused;
            if (waited) record[waited->lastAt] = now;
            return std::nullopt;
        });
}

Reply BuyShopObsidian(Call& call, Account& a) {
    return OnModelAndRecord(
        call, a, FeatureRecord(a, "shop_asset"),
        [&](WeaponModel& m, nlohmann::json&, Json& body) -> std::optional<Refusal> {
            const auto key = RequestInt(call.request, "shop_obsidian_data_key");
            if (!key) return Refusal{kBadRequest, "needs \"shop_obsidian_data_key\", a whole number"};
            const nlohmann::json* row = Row("_129_market_shop_Obsidian", *key);
            if (!row) return Refusal{kNoRow, "no _129_market_shop_Obsidian row " + std::to_string(*key)};
            const std::int64_t price = Col(*row, "_price");
            if (price < 0 || !m.TakeGems(price))
                return Refusal{kTooFewGems, "costs " + std::to_string(price) + " gems"};
            const ObsidianBonus bonus =
                ObsidianBonus::FromValues(tables::GlobalValue1(kObsidianBonusMostKey).value_or(0),
                                          tables::GlobalValue1(kObsidianBonusPerLevelKey).value_or(0));
            const std::int64_t level = WeaponModel::AccountLevelAt(m.stageBest());
            const std::int64_t count = bonus.With(Col(*row, "_count"), level);
            const std::int64_t extra = bonus.With(Col(*row, "_bonus"), level);
            if (count < 0 || extra < 0 || count > std::numeric_limits<std::int64_t>::max() - extra)
                return Refusal{kRange, "the pack's amounts leave the range"};
            if (engine::Status granted = GrantReward(m, kObsidian, count + extra); !granted)
                return Refusal{kRange, granted.error()};
            body["reward_obsidian"] = count + extra;
            return std::nullopt;
        });
}

Registration getShopAssetItem{"/get_shop_asset_item", &Authed<&GetShopAssetItem>};
Registration buyShopAssetItem{"/buy_shop_asset_item", &Authed<&BuyShopAssetItem>};
Registration buyShopObsidian{"/buy_shop_obsidian", &Authed<&BuyShopObsidian>};

}  // namespace

}  // namespace devserver
