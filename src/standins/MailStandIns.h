#pragma once
// What the mailbox needs of features that are not built yet, each behind one small
// function so the feature replaces only its body: the ability grant, and the skin reload
// (now the skins' own request).
#include <cstdint>
#include <functional>

namespace MailStandIn {

// Adds `count` of the ability at `level` to the player's abilities (owned, the higher
// level kept).
void AddAbility(int32_t key, int32_t level, int32_t count);

// Reloads the player's skins and skin counters ("/skin_get_my_skins"); `done` runs when
// the request has finished, whatever its outcome.
void ReloadSkins(std::function<void()> done);

}  // namespace MailStandIn
