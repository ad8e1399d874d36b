#pragma once
// Scrolls the main texture of its object's own material with the game's scaled time.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class UVScrollHelper : public engine::Component {
public:
    // Texture widths (x) and heights (y) per scaled second.
    engine::Vec2 scrollSpeed{0.0f, 0.0f};

protected:
    void Update() override;
};
