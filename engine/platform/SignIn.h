#pragma once
// Game-service sign-in. Answers: "signin.silent", "signin.interactive".
#include <functional>
#include <string>

#include "engine/platform/Services.h"

namespace engine::services {

struct SignInResult {
    Outcome outcome = Outcome::Success;
    std::string userId;   // set on success
    std::string message;  // the service's text on failure or cancel
};

class SignIn {
public:
    using Callback = std::function<void(const SignInResult&)>;

    // Without showing anything (an earlier sign-in on this device).
    static void SignInSilent(Callback done);
    // May show the service's account chooser.
    static void SignInInteractive(Callback done);
    static void SignOut();
    static bool IsSignedIn();
    // The signed-in user's id; empty when signed out.
    static const std::string& UserId();
    // The service's proof of that id (IdToken.h); empty when signed out.
    static std::string IdToken();

    // The id a successful sign-in gives; default "player-0001".
    static void SetUserId(std::string userId);

    // Sets the service up with its default client configuration as the active social
    // platform ("signin.configure", subject "debug" with its debug log on); signs nobody in.
    static void Configure(bool debugLog);
    static bool IsConfigured();
};

}  // namespace engine::services
