#pragma once
// A soft glow around a UI object, as strong as its factor: 0 shows nothing, 1 the full
// glow. The window backend draws it behind the object's own graphic, its rectangle grown
// by `spread` pixels times the factor, in the glow colour with the factor as alpha. The
// headless backend draws nothing, but every frame's end records what was shown, so a test
// sees the glow as a player would.
//
//   auto* glow = anvil->AddComponent<engine::UIGlow>();
//   glow->SetFactor(1);      // lit from the next drawn frame
//   glow->drawnFactor();     // the factor the last finished frame showed
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class SceneObject;

class UIGlow : public Component {
public:
    UIGlow();
    ~UIGlow() override;

    static UIGlow* Of(const SceneObject* o);

    float factor() const { return _factor; }
    // Clamped to 0..1; a value that is not a number turns the glow off.
    void SetFactor(float factor);

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // Pixels the glow reaches past the object's rectangle at factor 1; never below 0.
    float spread() const { return _spread; }
    void SetSpread(float pixels);

    // The factor shown now: 0 while the object is inactive or the component disabled.
    float visibleFactor() const;
    // The factor the last finished frame showed, and how many frames ended lit.
    float drawnFactor() const { return _drawnFactor; }
    int64_t litFrames() const { return _litFrames; }

private:
    friend struct UIGlowRecorder;
    float _factor = 0;
    Color _color = {1.0f, 0.85f, 0.4f, 0.8f};
    float _spread = 16;
    float _drawnFactor = 0;
    int64_t _litFrames = 0;
};

}  // namespace engine
