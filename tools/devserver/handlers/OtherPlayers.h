#pragma once
// The players another player may meet in the league, the knockout and the co-op mode:
// a population of bot accounts made from the server's seed (the same seed makes the same
// bots on every run) and every real account, chosen the same way.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Accounts.h"

namespace devserver {

inline constexpr std::int32_t kLeagueTiers = 4;
inline constexpr std::int32_t kLeagueGroups = 4;  // per tier
// Enough for every group of every tier and for a 64-entry bracket in each tier.
inline constexpr std::int32_t kDefaultBotCount = 256;
inline constexpr std::int32_t kMostBots = 4096;
// Bot ids start here, far above any account id the server hands out.
inline constexpr std::int64_t kFirstBotId = 9'000'000'000'000;

struct OtherPlayer {
    std::int64_t playerId = 0;
    bool bot = false;
    std::string name;
    std::int32_t tier = 0, group = 0, rating = 0;
};

// Bots first, then the real accounts, each once; `exceptPlayerId` left out.
std::vector<OtherPlayer> OtherPlayers(State& state, std::int64_t exceptPlayerId);
// Those of one league group.
std::vector<OtherPlayer> OtherPlayersIn(State& state, std::int32_t tier, std::int32_t group,
                                        std::int64_t exceptPlayerId);
// The player record of a bot or an account (OtherPlayerRecord's shape); none for an
// unknown id.
std::optional<Json> OtherPlayerRecordOf(State& state, std::int64_t playerId);

}  // namespace devserver
