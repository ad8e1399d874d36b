#pragma once
// Scene changes that the server road runs into (a newer login elsewhere, maintenance, a
// client below the minimum version, a blocked account): the road names the reason and
// this one place resets what the reason asks and goes back to the title scene. The
// title sequence owns what happens there.
#include <cstdint>

enum class EReturnToTitle : int32_t {
    DuplicateLogin = 0,  // another device logged in: the local save goes, the title says why
    Maintenance = 1,     // the channel service reports maintenance
    VersionTooOld = 2,   // this client is below the minimum version
    BlockedAccount = 3,  // the server refused the sync: the account is blocked
};

const char* ToString(EReturnToTitle reason);

namespace SceneFlow {

void ReturnToTitle(EReturnToTitle reason);

}  // namespace SceneFlow
