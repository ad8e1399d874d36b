#pragma once
// The co-op mode's account record, shared by its handlers (Infinity.cpp) and its rooms
// (InfinityRooms.cpp).
#include <cstdint>
#include <optional>

#include "Accounts.h"

namespace devserver {

inline constexpr std::int64_t kInfinityNoTicket = -119006004;
inline constexpr std::int64_t kInfinityNoPartner = -119006003;
inline constexpr std::int64_t kInfinityDayChanged = -119011001;

// The account's record, the server day's allowance renewed when a new day began.
nlohmann::json& InfinityRecord(State& state, Account& account);
bool InfinityHasTicket(State& state, Account& account);
// The day's tickets first, then the extra ones; false (nothing taken) when none is left.
bool InfinityTakeTicket(State& state, Account& account);
bool InfinityTakeHelpJoin(State& state, Account& account);
// "is_refreshed", and "infinity" when the server day changed since the last daily info.
void PutInfinityRefresh(State& state, Account& account, Json& body);
// A partner's snapshot with its best stage ("player_info"."infinity_stage_best").
std::optional<Json> InfinityPartnerRecord(State& state, std::int64_t playerId);
// A new run token beside `partnerId`; the account's earlier one is closed.
std::int32_t InfinityIssueRun(State& state, Account& account, std::int64_t partnerId);

}  // namespace devserver
