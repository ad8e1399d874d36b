// The exchange shop's timers: "/get_shop_exchange" answers the seconds until the free
// honor box and the first crystal sword box can be taken again; a new account may take
// both at once.
// Control (POST /__control, device_id or player_id): "shop_exchange" [honor_free=S]
//   [crystal_sword_1_free=S]: whole seconds from now until that box is free again, 0 to
//   2592000; at least one is needed, anything else is refused and changes nothing.
#include <algorithm>
#include <optional>

#include "Accounts.h"
#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int64_t kMaxWait = 30LL * 24 * 3600;

// The record: "honor_free_at" and "crystal_sword_1_free_at", Unix seconds.
nlohmann::json& Record(Account& a) {
    nlohmann::json& s = FeatureRecord(a, "shop_exchange");
    if (!s.contains("honor_free_at")) s = {{"honor_free_at", 0}, {"crystal_sword_1_free_at", 0}};
    return s;
}

Reply GetShopExchange(Call&, Account& a) {
    nlohmann::json& s = Record(a);
    const std::int64_t now = engine::time::NowUnix();
    auto remain = [&](const char* key) {
        return std::max<std::int64_t>(0, s[key].get<std::int64_t>() - now);
    };
    Json body = Json::object();
    body["status"] = 1;
    body["remain_time_relic_free_box"] = remain("honor_free_at");
    body["remain_time_crystal_sword_1"] = remain("crystal_sword_1_free_at");
    return Reply::Ok(std::move(body));
}

Reply ShopExchangeControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    bool bad = false;
    const auto honor = ControlInt(form, "honor_free", bad);
    const auto crystal = ControlInt(form, "crystal_sword_1_free", bad);
    auto outside = [](const std::optional<std::int64_t>& v) { return v && (*v < 0 || *v > kMaxWait); };
    if (bad || (!honor && !crystal) || outside(honor) || outside(crystal))
        return Reply::Error(400, "shop_exchange: honor_free or crystal_sword_1_free, 0 to 2592000 seconds");
    nlohmann::json& s = Record(*a);
    const std::int64_t now = engine::time::NowUnix();
    if (honor) s["honor_free_at"] = now + *honor;
    if (crystal) s["crystal_sword_1_free_at"] = now + *crystal;
    Json body = Json::object();
    body["status"] = 1;
    return Reply::Ok(std::move(body));
}

}  // namespace

nlohmann::json& ShopExchangeRecord(Account& a) {
    return Record(a);
}

namespace {

Registration getShopExchange{"/get_shop_exchange", &Authed<&GetShopExchange>};
ControlAction shopExchangeControl{"shop_exchange", &ShopExchangeControl};

}  // namespace

}  // namespace devserver
