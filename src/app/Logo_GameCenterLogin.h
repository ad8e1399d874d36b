#pragma once
// The sign-in adapter of the iOS social platform: the same report and failure
// message as Logo_GoogleLogin, but the message only when it is not blank.
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class Logo_GameCenterLogin : public engine::Component {
public:
    // Stops a sign-in routine still running and starts CoUpdate.
    void Init(std::function<void(bool)> onConfirm);
    engine::Routine CoUpdate(std::function<void(bool)> onConfirm);
};
