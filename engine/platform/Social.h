#pragma once
// The iOS social platform's local user (the game-centre sign-in). Answers: "social.authenticate".
#include <functional>
#include <string>

#include "engine/platform/Services.h"

namespace engine::services {

class Social {
public:
    using Callback = std::function<void(bool success, const std::string& message)>;

    // Whether the local user is signed in.
    static bool LocalUserAuthenticated();
    // The local user's id once signed in (default "local-0001"), else empty, and the
    // platform's proof of it (IdToken.h).
    static std::string LocalUserId();
    static std::string IdToken();
    static void SetLocalUserId(std::string userId);
    // Signs the local user in; may show the platform's own screens. The message is
    // the platform's text on failure or cancel.
    static void Authenticate(Callback done);
};

}  // namespace engine::services
