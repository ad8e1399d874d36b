#pragma once
// The chat rooms' side that other handlers reach: a guild change ends a guild room's membership.
#include <cstdint>

namespace devserver {

class State;

// Removes the player (4000) from every guild chat room they are in.
void RemoveFromGuildChat(State& state, std::int64_t playerId);

}  // namespace devserver
