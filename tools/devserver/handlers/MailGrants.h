#pragma once
// What a taken mail grants: the rewards onto the account, its tickets drawn or picked
// into ego weapons, abilities and skins, and the ability and skin lists they land in.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Accounts.h"

namespace devserver {

// A mail's rewards: (item type, count), at most five.
using MailItems = std::vector<std::pair<std::int32_t, std::int64_t>>;

// Tickets whose weapon the player picks (57, 59 to 62, 66) and whether `key` is one they offer.
bool IsPickedTicket(std::int32_t type);
bool PickAllowed(std::int32_t type, std::int64_t key);
// Tickets the server draws (33 to 39, 48, 50, 54, 55).
bool IsDrawnTicket(std::int32_t type);

// The reply's arrays of a take.
struct MailTaken {
    Json egoInfos = Json::array();   // [{ego_data_key, ego_id}]
    Json abilities = Json::array();  // [{data_key, level}]
    Json skins = Json::array();      // [{data_key, level, exp}]
};
// Grants every reward (`picks[i]`: the weapon of the i-th reward when it is picked);
// none, with the account unchanged, when any of them does not fit.
std::optional<MailTaken> TakeMailItems(State& state, Account& account, const MailItems& items,
                                       const std::vector<std::int64_t>& picks);

}  // namespace devserver
