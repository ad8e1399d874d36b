#pragma once
// The roulette's readers and the wheel's geometry, shared by the requests, the player
// download and the panel.
#include <cstdint>
#include <optional>
#include <utility>

#include "shop/ShopRecords.h"

class ReplyReader;

namespace roulette {

// The day's most spins; the server counts them.
inline constexpr int32_t kDailySpins = 10;

// A "roulette" object; throws the reply error when a field is of the wrong kind.
RouletteData ReadState(const ReplyReader& o);
// A "claim_data" object, as ReadState.
RouletteClaimData ReadClaim(const ReplyReader& o);

// The landing angles of a wheel cell 1..6, [low, high); none for another cell.
std::optional<std::pair<int32_t, int32_t>> CellRange(int32_t cell);

}  // namespace roulette
