/*
 * Simulates the platform's local user: Authenticate plays out the configured answer, and a success
 * sets the flag that decides whether the id and its token are given out. A world reset restores
 * the signed-out default user.
 */
#include "engine/platform/Social.h"

#include "engine/base/World.h"
#include "engine/platform/IdToken.h"

namespace engine::services {
namespace {

struct LocalUser {
    bool authenticated = false;
    std::string id = "local-0001";
};

LocalUser& User() {
    static LocalUser user;
    static const bool registered = [] {
        world::RegisterReset("engine.platform.social", [] { user = LocalUser{}; });
        return true;
    }();
    (void)registered;
    return user;
}

bool& Authenticated() {
    return User().authenticated;
}

}  // namespace

bool Social::LocalUserAuthenticated() {
    return Authenticated();
}

std::string Social::LocalUserId() {
    return Authenticated() ? User().id : std::string();
}

// The services:: qualifier is needed because this member's name hides the free function.
std::string Social::IdToken() {
    return services::IdToken(IdTokenKey(), kSocialIssuer, LocalUserId());
}

void Social::SetLocalUserId(std::string userId) {
    User().id = std::move(userId);
}

void Social::Authenticate(Callback done) {
    Authenticated();  // registers the reset before anything is delivered
    Record("social", "authenticate");
    const Answer answer = AnswerFor("social", "authenticate");
    // The answer is captured by value, so reconfiguring during the delay doesn't alter it. The
    // flag is set before done runs, so the callback already sees the user signed in; a failure
    // leaves an earlier sign-in in place.
    Deliver(answer.delayFrames, [answer, done = std::move(done)] {
        const bool success = answer.outcome == Outcome::Success;
        if (success) Authenticated() = true;
        std::string message;
        if (!success)
            message = !answer.message.empty()             ? answer.message
                      : answer.outcome == Outcome::Cancel ? "cancelled"
                                                          : "failed";
        if (done) done(success, message);
    });
}

}  // namespace engine::services
