/*
 * Turns elapsed time into tickets on a JSON record and copies its counters into a reply;
 * TicketRefreshTime measures from the time RefillTickets writes, so refill first.
 */
#include "Tickets.h"

#include <algorithm>

namespace devserver {

void RefillTickets(nlohmann::json& record, std::int64_t now) {
    const auto cycle = std::max<std::int64_t>(1, record["cycle"].get<std::int64_t>());
    auto ticket = record["ticket"].get<std::int64_t>();
    const auto max = record["ticket_max"].get<std::int64_t>();
    auto at = record["refill_at"].get<std::int64_t>();
    if (ticket >= max) {
        at = now;
    } else {
        // With cycle 60, refill_at 100, now 250 and 1 of 5 tickets, 2 are added and refill_at
        // becomes 220, keeping the 30 seconds already run.
        const std::int64_t added = std::min((now - at) / cycle, max - ticket);
        ticket += added;
        at = ticket >= max ? now : at + added * cycle;
    }
    record["ticket"] = ticket;
    record["refill_at"] = at;
}

void PutTicketInfo(Json& info, const nlohmann::json& record) {
    info["ticket"] = record["ticket"];
    info["ticket_max"] = record["ticket_max"];
    info["ticket_refresh_time_cycle"] = record["cycle"];
}

std::int64_t TicketRefreshTime(const nlohmann::json& record, std::int64_t now) {
    return now - record["refill_at"].get<std::int64_t>();
}

}  // namespace devserver
