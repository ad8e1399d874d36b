#pragma once
// Signs the player in to the game service and reports the result as one boolean;
// a failure also shows the service's message with an OK button in the system's
// language. The title sequence adds it to the scene root; the options use it to link.
#include <functional>
#include <string>

#include "engine/platform/Device.h"
#include "engine/scene/Component.h"

class Logo_GoogleLogin : public engine::Component {
public:
    // Keeps `onConfirm` (a later Init replaces it). Signed in already: onConfirm(true)
    // at once. Otherwise the service's sign-in, which may show its account chooser.
    void Init(std::function<void(bool)> onConfirm);
    // onConfirm(success); on failure the message box with `message`.
    void AuthenticateCallback(bool success, const std::string& message);

    // The OK button's label of the failure box for a system language.
    static std::string OkLabel(engine::SystemLanguage language);
    // The failure box: `message`, one OK button labelled for the device's language.
    static void ShowFailureMessage(const std::string& message);

private:
    std::function<void(bool)> _onConfirm;
};
