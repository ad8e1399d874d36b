// The laboratory shop: the products on offer with their remaining buys, and the
// time until the next free renewal. A new account's shop is empty, so the client
// renews it for free at login. "/refresh_lab_shop_items" with "is_free" 1 renews
// when the shop is empty or its time ran out; with 0 it charges the renewal price
// of the tables (global value 102090) in gems, and refuses when that price is
// unknown or the account has too few gems. "/get_player" sends the same record.
#include <algorithm>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int64_t kFreeTooEarly = -114001001;
constexpr std::int64_t kTooFewGems = -114001002;
constexpr std::int64_t kNoPrice = -114001003;
constexpr std::int64_t kBadRequest = -2;

constexpr std::int64_t kPriceValue = 102090;
constexpr std::int64_t kSlotValue = 101041;
// How long a stock stays before the free renewal.
constexpr std::int64_t kStockSeconds = 6 * 3600;

// The fixed products first, then the others in table order, up to the slot count.
nlohmann::json Stock() {
    const auto& rows = tables::Rows("_114_lab_Shop");
    const auto slots = tables::GlobalValue1(kSlotValue).value_or(static_cast<std::int64_t>(rows.size()));
    nlohmann::json products = nlohmann::json::array();
    for (bool fixed : {true, false})
        for (const auto& row : rows) {
            if ((tables::Int(row, "_is_fix").value_or(0) != 0) != fixed) continue;
            if (static_cast<std::int64_t>(products.size()) >= slots) break;
            const auto key = tables::Int(row, "_key");
            if (!key) continue;
            products.push_back({{"key", *key}, {"remain", tables::Int(row, "_buy_max_count").value_or(1)}});
        }
    return products;
}

void Restock(nlohmann::json& lab) {
    lab["products"] = Stock();
    lab["until"] = engine::time::NowUnix() + kStockSeconds;
}

bool IsEmpty(const nlohmann::json& lab) {
    return !lab.contains("products") || lab["products"].empty();
}

Reply Refresh(Call& call, Account& a) {
    const auto it = call.request.find("is_free");
    if (it == call.request.end() || !it->is_number_integer() || (*it != 0 && *it != 1))
        return StatusReply(kBadRequest);
    nlohmann::json& lab = FeatureRecord(a, "lab");
    if (*it == 1) {
        if (!IsEmpty(lab) && lab.value("until", std::int64_t{0}) > engine::time::NowUnix())
            return StatusReply(kFreeTooEarly);
    } else {
        const auto price = tables::GlobalValue1(kPriceValue);
        if (!price) {
            Reply refused = StatusReply(kNoPrice);
            refused.body["error"] = "no renewal price: global value 102090 is missing from the tables";
            return refused;
        }
        if (a.gem < *price) return StatusReply(kTooFewGems);
        a.gem -= *price;
    }
    Restock(lab);
    Json body = Json::object();
    body["status"] = 1;
    body["lab_shop_item"] = LabShopItem(a);
    return Reply::Ok(std::move(body));
}

// action=lab_shop&state=empty|stocked (device_id or player_id)
Reply SetShop(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const std::string* which = engine::net::FindField(form, "state");
    nlohmann::json& lab = FeatureRecord(*a, "lab");
    if (which && *which == "empty") {
        lab = nlohmann::json::object();
    } else if (which && *which == "stocked") {
        Restock(lab);
    } else {
        return Reply::Error(400, "lab_shop needs state=empty or state=stocked");
    }
    return Reply::Ok({{"status", 1}});
}

Registration refresh{"/refresh_lab_shop_items", &Authed<&Refresh>};
ControlAction labShop{"lab_shop", &SetShop};

}  // namespace

Json LabShopItem(Account& account) {
    const nlohmann::json& lab = FeatureRecord(account, "lab");
    Json shop = Json::object();
    if (IsEmpty(lab)) {
        shop["remain_time"] = nullptr;
        return shop;
    }
    shop["remain_time"] =
        std::max<std::int64_t>(0, lab.value("until", std::int64_t{0}) - engine::time::NowUnix());
    std::size_t i = 0;
    for (const auto& p : lab["products"]) {
        const std::string key = "item_" + std::to_string(i++);
        shop[key] = p.at("key");
        shop[key + "_remain"] = p.at("remain");
    }
    return shop;
}

}  // namespace devserver
