// The maze's download and the maze shop: "/get_maze" answers the account's maze record,
// made on first use from the bundled content (tickets and refill period of global
// values 101121 and 101120, no maze cleared, the shop empty until its first refresh);
// "/refresh_maze_shop_items" rolls new goods from _126_maze_shop, for free once the
// list is empty or expired, else for the gems of global value 101418.
// Control: action=maze_shop&state=empty|stocked (device_id or player_id).
#include <algorithm>
#include <array>

#include "Accounts.h"
#include "ControlTarget.h"
#include "Tickets.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int32_t kStartTickets = 5;      // _101_global_value 101121
constexpr std::int32_t kRefillSeconds = 1800;  // _101_global_value 101120
constexpr std::int64_t kRefreshPrice = 5;      // _101_global_value 101418
constexpr std::int64_t kShopLifetime = 6 * 3600;
// The rows of _126_maze_shop; a roll offers four of them in the shop's seven slots.
constexpr std::array<std::int32_t, 6> kGoods = {126001, 126002, 126003, 126004, 126005, 126006};
constexpr std::size_t kSlots = 7;
constexpr std::size_t kOffered = 4;

constexpr std::int64_t kRefreshBadRequest = -2;
constexpr std::int64_t kRefreshNotEnoughGem = -119007001;
constexpr std::int64_t kRefreshNotFreeYet = -119007002;

// The record: "ticket", "ticket_max", "cycle", "refill_at", "crypto", "clear_item_data_id",
// "items" (the maze progress rows as sent), "shop" {"until", "goods", "soldout"}, "rolls".
nlohmann::json& MazeOf(Account& a, std::int64_t now) {
    nlohmann::json& m = FeatureRecord(a, "maze");
    if (!m.contains("ticket")) {
        m = {{"ticket", kStartTickets},
             {"ticket_max", kStartTickets},
             {"cycle", kRefillSeconds},
             {"refill_at", now},
             {"crypto", a.playerId % 7919 + 1},
             {"clear_item_data_id", 0},
             {"items", nlohmann::json::array()},
             {"shop", nullptr},
             {"rolls", 0}};
    }
    RefillTickets(m, now);
    return m;
}

// A new list, the goods turned by one place on every roll so that a refresh shows a change.
void Stock(nlohmann::json& m, std::int64_t now) {
    const auto rolls = m["rolls"].get<std::int64_t>();
    nlohmann::json goods = nlohmann::json::array();
    nlohmann::json soldout = nlohmann::json::array();
    for (std::size_t i = 0; i < kOffered; ++i) {
        goods.push_back(kGoods[(static_cast<std::size_t>(rolls) + i) % kGoods.size()]);
        soldout.push_back(false);
    }
    m["shop"] = {{"until", now + kShopLifetime}, {"goods", goods}, {"soldout", soldout}};
    m["rolls"] = rolls + 1;
}

bool ShopIsStale(const nlohmann::json& m, std::int64_t now) {
    const auto& shop = m["shop"];
    return shop.is_null() || shop["goods"].empty() || shop["until"].get<std::int64_t>() <= now;
}

Json ShopReply(const nlohmann::json& m, std::int64_t now) {
    Json out = Json::object();
    const auto& shop = m["shop"];
    if (shop.is_null()) {
        out["remain_time"] = nullptr;
        return out;
    }
    out["remain_time"] = std::max<std::int64_t>(0, shop["until"].get<std::int64_t>() - now);
    for (std::size_t i = 0; i < kSlots; ++i) {
        const std::string slot = "item_" + std::to_string(i);
        const bool has = i < shop["goods"].size();
        out[slot] = has ? shop["goods"][i].get<std::int32_t>() : 0;
        out[slot + "_soldout"] = has && shop["soldout"][i].get<bool>();
    }
    return out;
}

Reply GetMaze(Call&, Account& a) {
    const std::int64_t now = engine::time::NowUnix();
    const nlohmann::json& m = MazeOf(a, now);
    Json info = Json::object();
    PutTicketInfo(info, m);
    info["crypto"] = m["crypto"];
    info["clear_item_data_id"] = m["clear_item_data_id"];
    Json body = Json::object();
    body["status"] = 1;
    body["maze_info"] = std::move(info);
    body["maze_items"] = m["items"];
    body["cur_ticket_refresh_time"] = TicketRefreshTime(m, now);
    body["maze_shop"] = ShopReply(m, now);
    return Reply::Ok(std::move(body));
}

Reply RefreshShop(Call& call, Account& a) {
    auto it = call.request.find("is_free");
    if (it == call.request.end() || !it->is_number_integer()) return StatusReply(kRefreshBadRequest);
    const auto isFree = it->get<std::int64_t>();
    if (isFree != 0 && isFree != 1) return StatusReply(kRefreshBadRequest);
    const std::int64_t now = engine::time::NowUnix();
    nlohmann::json& m = MazeOf(a, now);
    if (isFree == 1) {
        if (!ShopIsStale(m, now)) return StatusReply(kRefreshNotFreeYet);
    } else {
        if (a.gem < kRefreshPrice) return StatusReply(kRefreshNotEnoughGem);
        a.gem -= kRefreshPrice;
    }
    Stock(m, now);
    Json body = Json::object();
    body["status"] = 1;
    body["maze_shop_item"] = ShopReply(m, now);
    return Reply::Ok(std::move(body));
}

Reply ShopControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const std::string* what = engine::net::FindField(form, "state");
    const std::int64_t now = engine::time::NowUnix();
    if (what && *what == "empty") {
        MazeOf(*a, now)["shop"] = nullptr;
    } else if (what && *what == "stocked") {
        Stock(MazeOf(*a, now), now);
    } else {
        return Reply::Error(400, "maze_shop needs state=empty or state=stocked");
    }
    return StatusReply(1);
}

Registration getMaze{"/get_maze", &Authed<&GetMaze>};
Registration refreshShop{"/refresh_maze_shop_items", &Authed<&RefreshShop>};
ControlAction mazeShop{"maze_shop", &ShopControl};

}  // namespace

}  // namespace devserver
