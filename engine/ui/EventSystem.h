#pragma once
// Pointer input for the UI: screen points are raycast over the canvases, and the
// events go to the nearest component up the hierarchy that handles them.
//
// Input is queued and processed once per frame (before Update), one step per
// frame: a press, a move or a release takes effect in the frame after it is
// queued. The test API below queues whole gestures over several frames.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Camera;

struct PointerEventData {
    int32_t pointerId = 0;  // touches 0, 1, ...; the mouse is -1
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    // Raycast hits hold raw pointers: valid in the event's own handlers only.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<SceneObject> pointerEnter;     // the object under the pointer
    Ref<SceneObject> pointerPress;     // the object that took the press
    Ref<SceneObject> rawPointerPress;  // the object hit by the press
    Ref<SceneObject> pointerDrag;      // the object that takes drags
    std::vector<Ref<SceneObject>> hovered;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int32_t clickCount = 0;
    double clickTime = 0;
    bool used = false;
    void Use() { used = true; }
    // The camera that maps the pressed canvas; none for overlays.
    Camera* pressEventCamera() const;
    Camera* enterEventCamera() const;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

namespace ui {

// A finger (or the mouse) as the touch feed reports it, whatever the UI under it.
struct Finger {
    int32_t pointerId = 0;
    Vec2 screenPosition;
    Vec2 startScreenPosition;
};
// The keys that edit a focused input field.
enum class EditKey : int32_t { Backspace, Delete, Left, Right, Home, End, Submit };

// Down and Up for every press and release; Tap for a release that stayed within
// the drag threshold of its press.
enum class FingerEvent : int32_t { Down, Up, Tap };

class EventSystem {
public:
    // Device input, taking effect in the next frame.
    static void PointerDown(int32_t pointerId, Vec2 screen);
    static void PointerMove(int32_t pointerId, Vec2 screen);
    static void PointerUp(int32_t pointerId, Vec2 screen);
    // A zoom a device reports as a whole (a mouse wheel): the ratio of the new
    // spread of two fingers to the old one, above 1 spreading out.
    static void Pinch(float ratio);
    static void BackKey();
    // Keyboard text for the focused input field: committed text, the input method's
    // text still being composed (empty when it ends), and the editing keys.
    static void TypeText(std::string_view utf8);
    static void Compose(std::string_view utf8);
    static void EditKey(ui::EditKey key);

    // Whether an input field has the focus and takes text (a backend opens the
    // platform's text input, and its input method, only then).
    static bool WantsText();

    // Runs one queued input step; the frame does this before Update.
    static void Process();

    // Whether the pointer is over a raycast target; without an id, the pointer that moved last.
    static bool IsPointerOverGameObject(int32_t pointerId);
    static bool IsPointerOverGameObject();
    // The last position of the pointer, or of the most recent pointer when none is given.
    static Vec2 PointerPosition(int32_t pointerId);
    static Vec2 PointerPosition();
    // The state of a pointer seen before, or none.
    static const PointerEventData* Pointer(int32_t pointerId);

    // Whether the back key was pressed in this frame's input step.
    static bool BackPressedThisFrame();
    // Whether a pointer went down in this frame's input step (a touch that began now),
    // whatever is under it.
    static bool PressedThisFrame();
    // The two-finger zoom of this frame's input step: the distance between the fingers
    // now over that before the step, when exactly two fingers touch through the step
    // (whatever is under them), times any device pinch of the step; 1 otherwise.
    static float PinchRatio();
    // Called when the back key is processed, in the order added.
    static int32_t AddBackListener(std::function<void()> listener);
    static void RemoveBackListener(int32_t id);

    // The touch feed; listeners are called in the order added, after the UI's own events.
    static int32_t AddFingerListener(FingerEvent kind, std::function<void(const Finger&)> listener);
    static void RemoveFingerListener(int32_t id);

    // Screen pixels a pressed pointer must move before a drag begins (default 10).
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    static SceneObject* currentSelectedGameObject();
    static void SetSelectedGameObject(SceneObject* object);

    // Whether queued input is waiting.
    static bool HasPendingInput();
};

namespace detail {
// Runs a handler; an exception it throws is logged and input goes on.
void Guarded(const char* what, const SceneObject* target, const std::function<void()>& call);
}  // namespace detail

// Sends an event to the handlers on one object; true when one took it.
template <class Handler>
bool Execute(SceneObject* target, PointerEventData& e, void (Handler::*method)(PointerEventData&)) {
    if (!target) return false;
    Ref<SceneObject> guard(target);
    bool handled = false;
    auto handlers = target->GetComponents<Handler>();
    for (Handler* h : handlers) {
        auto* c = dynamic_cast<Component*>(h);
        if (!guard || (c && !c->isActiveAndEnabled())) continue;
        Ref<Component> alive(c);
        if (c && !alive) continue;
        detail::Guarded("pointer handler", target, [&] { (h->*method)(e); });
        handled = true;
    }
    return handled;
}

// The nearest object from `start` up that has an enabled handler, or none.
template <class Handler>
SceneObject* GetEventHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parent())
        for (Handler* h : o->GetComponents<Handler>())
            if (auto* c = dynamic_cast<Component*>(h); c && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// The test API: gestures are queued behind what is already queued and run over
// the following frames.
namespace test {
// The centre of the object's rectangle on the screen.
Vec2 ScreenPointOf(SceneObject* object);
// Press in the next frame, release in the one after.
void Tap(SceneObject* object, int32_t pointerId = 0);
void TapScreen(Vec2 screen, int32_t pointerId = 0);
// Press at `from`, `moveFrames` moves (one per frame) ending at `to`, then release.
void Drag(Vec2 from, Vec2 to, int32_t moveFrames = 5, int32_t pointerId = 0);
void Drag(SceneObject* from, Vec2 to, int32_t moveFrames = 5, int32_t pointerId = 0);
void PressBack();
// Typing into the focused input field, as a keyboard does.
void Type(std::string_view utf8);
void PressKey(EditKey key);
// A gesture in parts, for a press held over frames: each queues one step.
void Press(Vec2 screen, int32_t pointerId = 0);
// `moveFrames` moves (one per frame) from `from` to `to`.
void MoveTo(Vec2 from, Vec2 to, int32_t moveFrames = 1, int32_t pointerId = 0);
void Release(Vec2 screen, int32_t pointerId = 0);
// The same steps at an object's centre.
void Press(SceneObject* object, int32_t pointerId = 0);
void Release(SceneObject* object, int32_t pointerId = 0);
// A pressed pointer kept still for `frames` frames (no input queued for them).
void Hold(int32_t frames);
// A pressed pointer moved from one object's centre to another's over `moveFrames` frames.
void Slide(SceneObject* from, SceneObject* to, int32_t moveFrames = 1, int32_t pointerId = 0);
// Two fingers (pointers 0 and 1) pressed together, moved together over `moveFrames`
// frames, then lifted together.
void TwoFingerDrag(Vec2 fromA, Vec2 toA, Vec2 fromB, Vec2 toB, int32_t moveFrames = 5);
// Two fingers side by side around `centre`, their distance going from `fromSpread` to
// `toSpread` pixels: a pinch in when it shrinks, out when it grows.
void Pinch(Vec2 centre, float fromSpread, float toSpread, int32_t moveFrames = 5);
}  // namespace test

}  // namespace ui
}  // namespace engine
