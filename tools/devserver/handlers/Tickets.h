#pragma once
// The tickets of a feature record (the maze, the mine): "ticket" of "ticket_max", one more
// every "cycle" seconds, the running period begun at "refill_at".
#include <cstdint>

#include "Accounts.h"

namespace devserver {

// Adds the whole periods that passed; a full count keeps the clock at now.
void RefillTickets(nlohmann::json& record, std::int64_t now);

// "ticket", "ticket_max" and "ticket_refresh_time_cycle", in the order the downloads send them.
void PutTicketInfo(Json& info, const nlohmann::json& record);

// The seconds into the running period, the downloads' "cur_ticket_refresh_time".
std::int64_t TicketRefreshTime(const nlohmann::json& record, std::int64_t now);

}  // namespace devserver
