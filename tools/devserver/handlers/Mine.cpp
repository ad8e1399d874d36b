// The mine's download: "/get_mine" answers the account's mine record, made on first
// use from the bundled content (level 1 of _124_mine_level, the ticket count and refill
// period of global values 101271 and 101270). Tickets refill on the server's clock.
#include <algorithm>

#include "Accounts.h"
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
    // Refill whole periods that passed; a full count freezes the clock.
    const auto cycle = std::max<std::int64_t>(1, m["cycle"].get<std::int64_t>());
    auto ticket = m["ticket"].get<std::int64_t>();
    const auto max = m["ticket_max"].get<std::int64_t>();
    auto at = m["refill_at"].get<std::int64_t>();
    if (ticket >= max) {
        at = now;
    } else {
        const std::int64_t periods = (now - at) / cycle;
        const std::int64_t added = std::min(periods, max - ticket);
        ticket += added;
        at = ticket >= max ? now : at + added * cycle;
    }
    m["ticket"] = ticket;
    m["refill_at"] = at;
    return m;
}

Reply GetMine(Call&, Account& a) {
    const std::int64_t now = engine::time::NowUnix();
    const nlohmann::json& m = MineOf(a, now);
    Json info = Json::object();
    info["cur_day_crypto"] = m["day_crypto"];
    info["ticket"] = m["ticket"];
    info["ticket_max"] = m["ticket_max"];
    info["ticket_refresh_time_cycle"] = m["cycle"];
    info["mine_data_key"] = m["level"];
    info["mine_hp"] = m["hp"];
    info["damage_best"] = m["damage_best"];
    info["damage_day"] = m["damage_day"];
    info["crypto"] = m["crypto"];
    Json body = Json::object();
    body["status"] = 1;
    body["mine_info"] = std::move(info);
    body["cur_ticket_refresh_time"] = now - m["refill_at"].get<std::int64_t>();
    return Reply::Ok(std::move(body));
}

Registration getMine{"/get_mine", &Authed<&GetMine>};

}  // namespace

}  // namespace devserver
