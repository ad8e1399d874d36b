// The mine's download: "/get_mine" answers the account's mine record, made on first
// use from the bundled content (level 1 of _124_mine_level, the ticket count and refill
// period of global values 101271 and 101270). Tickets refill on the server's clock.
#include "Accounts.h"
#include "Tickets.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int32_t kStartTickets = 1;      // _101_global_value 101271
constexpr std::int32_t kRefillSeconds = 3600;  // _101_global_value 101270
constexpr std::int32_t kFirstLevel = 1;        // the first _124_mine_level row

// The record: "ticket", "ticket_max", "cycle", "refill_at" (when the running refill
// period began), "level", "hp", "damage_best", "damage_day", "day", "crypto", "day_crypto".
nlohmann::json& MineOf(Account& a, std::int64_t now) {
    nlohmann::json& m = FeatureRecord(a, "mine");
    if (!m.contains("ticket")) {
        m = {{"ticket", kStartTickets}, {"ticket_max", kStartTickets},
             {"cycle", kRefillSeconds}, {"refill_at", now},
             {"level", kFirstLevel},    {"hp", 0},
             {"damage_best", 0},        {"damage_day", 0},
             {"day", now / 86400},      {"crypto", a.playerId % 9973 + 1}};
    }
    // The day's damage and token start again with each server day.
    const std::int64_t day = now / 86400;
    if (m["day"].get<std::int64_t>() != day) {
        m["day"] = day;
        m["damage_day"] = 0;
    }
    m["day_crypto"] = static_cast<std::int32_t>((day * 7919 + a.playerId) % 1000000);
    RefillTickets(m, now);
    return m;
}

Reply GetMine(Call&, Account& a) {
    const std::int64_t now = engine::time::NowUnix();
    const nlohmann::json& m = MineOf(a, now);
    Json info = Json::object();
    info["cur_day_crypto"] = m["day_crypto"];
    PutTicketInfo(info, m);
    info["mine_data_key"] = m["level"];
    info["mine_hp"] = m["hp"];
    info["damage_best"] = m["damage_best"];
    info["damage_day"] = m["damage_day"];
    info["crypto"] = m["crypto"];
    Json body = Json::object();
    body["status"] = 1;
    body["mine_info"] = std::move(info);
    body["cur_ticket_refresh_time"] = TicketRefreshTime(m, now);
    return Reply::Ok(std::move(body));
}

Registration getMine{"/get_mine", &Authed<&GetMine>};

}  // namespace

}  // namespace devserver
