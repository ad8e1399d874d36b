#pragma once
// Switches its object off `_delay` real seconds after each activation, through pauses and
// slow motion alike.
#include "engine/scene/Component.h"

class SelfDeactive : public engine::Component {
public:
    float _delay = 0.0f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _remainTime = 0.0f;
};
