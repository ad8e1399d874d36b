#include "engine/platform/Social.h"

#include "engine/base/World.h"

namespace engine::services {
namespace {

bool& Authenticated() {
    static bool authenticated = false;
    static const bool registered = [] {
        world::RegisterReset("engine.platform.social", [] { authenticated = false; });
        return true;
    }();
    (void)registered;
    return authenticated;
}

}  // namespace

bool Social::LocalUserAuthenticated() {
    return Authenticated();
}

void Social::Authenticate(Callback done) {
    Authenticated();  // registers the reset before anything is delivered
    Record("social", "authenticate");
    const Answer answer = AnswerFor("social", "authenticate");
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
