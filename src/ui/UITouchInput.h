#pragma once
// Finger gestures read from the UI's pointer input: a finger going down, coming up,
// and taps (down and up again without dragging). Listeners are told once per frame,
// after the frame's input step and Update.
#include <cstdint>
#include <functional>

#include "engine/base/Math.h"

struct UIFinger {
    int32_t index = 0;  // the pointer id: touches 0, 1, ...; the mouse -1
    engine::Vec2 screenPosition;
    engine::Vec2 startScreenPosition;
};

class UITouchInput {
public:
    using Handler = std::function<void(const UIFinger&)>;
    enum class EGesture : int32_t { Down, Up, Tap };

    // Returns an id for Remove.
    static int32_t Add(EGesture gesture, Handler handler);
    static void Remove(int32_t id);

    // A finger that moves farther than this between down and up is no tap.
    static constexpr float kTapMovePixels = 10.0f;
    static constexpr int32_t kMaxFingers = 10;
};
