// The exchange shop's timers: "/get_shop_exchange" answers the seconds until the free
// honor box and the first crystal sword box can be taken again; a new account may take
// both at once.
#include <algorithm>

#include "Accounts.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

// The record: "honor_free_at" and "crystal_sword_1_free_at", Unix seconds.
Reply GetShopExchange(Call&, Account& a) {
    nlohmann::json& s = FeatureRecord(a, "shop_exchange");
    if (!s.contains("honor_free_at")) s = {{"honor_free_at", 0}, {"crystal_sword_1_free_at", 0}};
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

Registration getShopExchange{"/get_shop_exchange", &Authed<&GetShopExchange>};

}  // namespace

}  // namespace devserver
