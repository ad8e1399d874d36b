#pragma once
// Scene changes that the server road runs into (a newer login elsewhere, maintenance, a
// client below the minimum version, a blocked account): the road names the reason and
// this one place resets what the reason asks and goes back to the title scene. The
// title sequence owns what happens there.
#include <cstdint>
#include <optional>
#include <string>

enum class EReturnToTitle : int32_t {
    DuplicateLogin = 0,  // another device logged in: the local save goes, the title says why
    Maintenance = 1,     // the channel service reports maintenance
    VersionTooOld = 2,   // this client is below the minimum version
    BlockedAccount = 3,  // the server refused the sync: the account is blocked
};

const char* ToString(EReturnToTitle reason);

namespace SceneFlow {

struct TitleReturn {
    EReturnToTitle reason;
    std::string cause;  // what ran into it, e.g. the request answered 999
};

void ReturnToTitle(EReturnToTitle reason, std::string cause = {});
// The last return of this run, and how many times a reason has sent the game back.
const std::optional<TitleReturn>& LastReturn();
int32_t ReturnCount(EReturnToTitle reason);

}  // namespace SceneFlow
