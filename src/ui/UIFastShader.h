#pragma once
// Switches the images of its subtree to the fast default UI shader, once, before the
// object's first frame.
#include "engine/scene/Component.h"

class UIFastShader : public engine::Component {
protected:
    void Start() override;
};
