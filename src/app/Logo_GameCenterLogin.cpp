/*
 * Asks the social platform to sign the user in, polls a shared result once a frame, and reports
 * the outcome to the caller through onConfirm.
 */
#include "app/Logo_GameCenterLogin.h"

#include <memory>
#include <string>

#include "app/Logo_GoogleLogin.h"
#include "engine/base/Text.h"
#include "engine/platform/Social.h"

void Logo_GameCenterLogin::Init(std::function<void(bool)> onConfirm) {
    // A routine stopped here never reaches its onConfirm, so only the newest caller gets an
    // answer.
    StopAllRoutines();
    StartRoutine(CoUpdate(std::move(onConfirm)));
}

engine::Routine Logo_GameCenterLogin::CoUpdate(std::function<void(bool)> onConfirm) {
    // Shared with the platform's completion, which may outlive this routine.
    struct SignIn {
        bool done = false;
        bool success = false;
        std::string message;
    };
    auto state = std::make_shared<SignIn>();
    // For a user already signed in, both flags are set at once and the loop below does not wait.
    if (engine::services::Social::LocalUserAuthenticated()) {
        state->done = state->success = true;
    } else {
        engine::services::Social::Authenticate([state](bool success, const std::string& message) {
            state->done = true;
            state->success = success;
            state->message = message;
        });
    }
    while (!state->done) co_await engine::NextFrame();
    // A message of spaces alone trims to nothing and opens no box, but the caller still gets
    // false.
    if (!state->success && !engine::text::Trim(state->message).empty())
        Logo_GoogleLogin::ShowFailureMessage(state->message);
    if (onConfirm) onConfirm(state->success);
}
