/*
 * Turns queued input into calls on UI handlers, text edits, listener callbacks and per-frame
 * flags. Device calls and test gestures fill a queue of steps in one shared InputState; each
 * Process call takes one step, runs its events in order, then measures the pinch. For a pointer
 * event, Press, Move and Release raycast or reuse the last hit, update that pointer's
 * PointerEventData and call handlers, which may destroy objects, so references are checked again
 * after calls. The conversions at the end map screen points onto rectangles, and the test
 * functions build whole gestures from the same events. EnsureSystems hooks the processing into the
 * frame when input is first queued.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/frame/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Internal.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/WorldPointer.h"

namespace engine {
namespace {

enum class InputKind { Down, Move, Up, Back, Text, Compose, Key, Pinch };
// One shape serves all kinds: pointer events use the id and position, Text and Compose use text,
// Key uses key. Pinch has no position and carries its ratio in position.x.
struct InputEvent {
    InputKind kind;
    int32_t pointerId;
    Vec2 position;
    std::string text{};
    ui::EditKey key = ui::EditKey::Submit;
};

// The input field that has the focus, or none.
InputField* FocusedField();

// The field is looked up for each event, so when an earlier event of the same step takes the focus
// away, the remaining text is dropped instead of reaching the old field.
void Edit(const InputEvent& e) {
    InputField* field = FocusedField();
    if (!field) return;
    switch (e.kind) {
        case InputKind::Text:
            field->TypeText(e.text);
            break;
        case InputKind::Compose:
            field->Compose(e.text);
            break;
        case InputKind::Key:
            switch (e.key) {
                case ui::EditKey::Backspace:
                    field->Backspace();
                    break;
                case ui::EditKey::Delete:
                    field->DeleteForward();
                    break;
                case ui::EditKey::Left:
                    field->SetCaretPosition(field->caretPosition() - 1);
                    break;
                case ui::EditKey::Right:
                    field->SetCaretPosition(field->caretPosition() + 1);
                    break;
                case ui::EditKey::Home:
                    field->SetCaretPosition(0);
                    break;
                case ui::EditKey::End:
                    // End passes INT32_MAX and Left at caret 0 passes -1, so keeping the caret
                    // within the text is left to SetCaretPosition.
                    field->SetCaretPosition(INT32_MAX);
                    break;
                case ui::EditKey::Submit:
                    field->Submit();
                    break;
            }
            break;
        default:
            break;
    }
}

// World reset puts these fields back one by one in EnsureSystems, so a new field that must not
// outlive a world needs a line there too.
struct InputState {
    // Each inner vector holds the events of one frame and the front is the next to run. An empty
    // vector is a frame without events, not the end of the queue.
    std::deque<std::vector<InputEvent>> steps;
    // Entries stay after a release, so the last position can still be asked for. A map keeps
    // references to its entries valid while others are added.
    std::map<int32_t, PointerEventData> pointers;
    int32_t lastPointer = 0;
    bool backThisFrame = false;
    bool pressedThisFrame = false;
    float pinchRatio = 1;
    // The two fingers down after the last step and their distance (none: not two).
    std::pair<int32_t, int32_t> pinchFingers{-1, -1};
    // The value -1 means there is no earlier distance to compare with, so the next measurement
    // only records one.
    float pinchDistance = -1;
    std::vector<std::pair<int32_t, std::function<void()>>> backListeners;
    // Back and finger listeners draw their ids from this one counter, starting at 1. World reset
    // leaves it alone, so an id kept from before a reset cannot remove a listener added later.
    int32_t nextBackListener = 0;
    struct FingerListener {
        int32_t id;
        ui::FingerEvent kind;
        std::function<void(const ui::Finger&)> fn;
    };
    std::vector<FingerListener> fingerListeners;
    float dragThreshold = 10;
    Ref<SceneObject> selected;
    std::vector<RaycastResult> hits;
};

InputState& State() {
    static InputState state;
    return state;
}

// The first canvas in sorted order with a hit wins and later ones are not asked. A miss still
// carries the screen position, with no object set.
RaycastResult RaycastTop(Vec2 screen) {
    auto& hits = State().hits;
    hits.clear();
    for (Canvas* c : Canvas::SortedCanvases()) {
        RaycastResult r = c->RaycastFirst(screen);
        if (r.gameObject) return r;
    }
    RaycastResult none;
    none.screenPosition = screen;
    return none;
}

void Notify(ui::FingerEvent kind, const PointerEventData& p) {
    auto& l = State().fingerListeners;
    if (l.empty()) return;
    const ui::Finger f{p.pointerId, p.position, p.pressPosition};
    // Calls run on a copy because a listener may add or remove listeners, which would invalidate
    // the iteration. One removed during the round is still called in that round.
    auto copy = l;
    for (auto& entry : copy)
        if (entry.kind == kind) ui::detail::Guarded("finger listener", nullptr, [&] { entry.fn(f); });
}

// Walks up from a and, for each ancestor, up from b; the first match is the deepest shared object,
// which may be a or b itself. Null when either is null or they share no root.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    for (SceneObject* x = a; x; x = x->parent())
        for (SceneObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

void RemoveHovered(PointerEventData& p, SceneObject* o) {
    for (auto it = p.hovered.begin(); it != p.hovered.end(); ++it)
        if (it->Get() == o) {
            p.hovered.erase(it);
            return;
        }
}

// Sends exit and enter only to the objects that differ between the two parent chains. Moving from
// A/B/C to A/B/D exits C and enters D, while A and B hear nothing. Both chains run from the
// deepest object upwards.
void EnterExit(PointerEventData& p, SceneObject* enter) {
    SceneObject* current = p.pointerEnter.Get();
    // With no old object to walk up from, because it was destroyed or never existed, the hovered
    // list is the record of who was entered, so its surviving objects get their exit from there.
    // The list is copied since handlers run during the loop.
    if (!enter || !current) {
        auto hovered = p.hovered;
        for (auto& h : hovered)
            if (SceneObject* o = h.Get())
                ui::Execute<IPointerExitHandler>(o, p, &IPointerExitHandler::OnPointerExit);
        p.hovered.clear();
        p.pointerEnter = nullptr;
        if (!enter) return;
        current = nullptr;
    }
    if (current == enter) return;
    SceneObject* common = current ? CommonRoot(current, enter) : nullptr;
    for (SceneObject* t = current; t && t != common;) {
        // The parent is fetched before the handler runs, because the handler may destroy t. If the
        // parent goes too, the reference gives null and the walk ends.
        Ref<SceneObject> next(t->parent());
        ui::Execute<IPointerExitHandler>(t, p, &IPointerExitHandler::OnPointerExit);
        RemoveHovered(p, t);
        t = next.Get();
    }
    p.pointerEnter = enter;
    for (SceneObject* t = enter; t && t != common;) {
        Ref<SceneObject> next(t->parent());
        ui::Execute<IPointerEnterHandler>(t, p, &IPointerEnterHandler::OnPointerEnter);
        p.hovered.emplace_back(t);
        t = next.Get();
    }
}

// What is under the pointer now; objects may have gone since its last event.
void Hover(PointerEventData& p, Vec2 pos) {
    p.delta = pos - p.position;
    p.position = pos;
    p.used = false;
    p.pointerCurrentRaycast = RaycastTop(pos);
    EnterExit(p, p.pointerCurrentRaycast.gameObject);
}

// A pointer that is not pressed only hovers. A pressed one may begin a drag and receive its first
// OnDrag within the same event.
void Move(PointerEventData& p, Vec2 pos) {
    Hover(p, pos);
    if (!p.pressed) return;
    const float threshold = State().dragThreshold;
    // Distance is measured from the press, not the last move, and compared in squares: with a
    // threshold of 10, a move of (6, 8) gives 100 >= 100 and begins the drag. OnBeginDrag still
    // sees dragging as false.
    if (SceneObject* drag = p.pointerDrag.Get();
        drag && !p.dragging &&
        (!p.useDragThreshold || (pos - p.pressPosition).sqrMagnitude() >= threshold * threshold)) {
        ui::Execute<IBeginDragHandler>(drag, p, &IBeginDragHandler::OnBeginDrag);
        p.dragging = true;
    }
    if (p.dragging && p.pointerDrag) {
        // When another object takes the drag, as when a list scrolls under a pressed button, the
        // pressed object gets its up now and loses the click. An object that takes both press and
        // drag keeps its press and can still be clicked on release.
        if (p.pointerPress.Get() != p.pointerDrag.Get()) {
            if (SceneObject* press = p.pointerPress.Get())
                ui::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
            p.eligibleForClick = false;
            p.pointerPress = nullptr;
            p.rawPointerPress = nullptr;
        }
        if (SceneObject* drag = p.pointerDrag.Get())
            ui::Execute<IDragHandler>(drag, p, &IDragHandler::OnDrag);
    }
}

// The order is up, then click or drop, then end of drag, then exit. Drop is tried only when no
// click was sent, and OnEndDrag still sees dragging as true, though pressed and pointerPress are
// already cleared.
void Release(PointerEventData& p) {
    SceneObject* over = p.pointerCurrentRaycast.gameObject;
    // The raycast result holds a raw pointer, so it is wrapped before OnPointerUp runs; if that
    // handler destroys the object, neither click nor drop is looked up from it.
    Ref<SceneObject> overRef(over);
    if (SceneObject* press = p.pointerPress.Get())
        ui::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
    SceneObject* clickHandler = overRef ? ui::GetEventHandler<IPointerClickHandler>(overRef.Get()) : nullptr;
    // A click needs the pressed object to be the nearest click handler under the release. If a
    // child handles the down and its parent the click, the child holds the press and no click is
    // sent.
    if (SceneObject* press = p.pointerPress.Get(); press && press == clickHandler && p.eligibleForClick) {
        ui::Execute<IPointerClickHandler>(press, p, &IPointerClickHandler::OnPointerClick);
    } else if (p.pointerDrag && p.dragging && overRef) {
        if (SceneObject* drop = ui::GetEventHandler<IDropHandler>(overRef.Get()))
            ui::Execute<IDropHandler>(drop, p, &IDropHandler::OnDrop);
    }
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pressed = false;
    if (SceneObject* drag = p.pointerDrag.Get(); drag && p.dragging)
        ui::Execute<IEndDragHandler>(drag, p, &IEndDragHandler::OnEndDrag);
    p.dragging = false;
    p.pointerDrag = nullptr;
    // A lifted finger is over nothing; the mouse keeps hovering.
    if (p.pointerId >= 0) EnterExit(p, nullptr);
}

// The pointer state is reset before any down handler runs, while pointerPress and pointerDrag are
// chosen after it, since that handler may destroy objects.
void Press(PointerEventData& p, Vec2 pos) {
    p.delta = pos - p.position;
    p.position = pos;
    p.pressPosition = pos;
    p.used = false;
    p.pointerCurrentRaycast = RaycastTop(pos);
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    SceneObject* over = p.pointerCurrentRaycast.gameObject;
    EnterExit(p, over);
    p.eligibleForClick = true;
    p.useDragThreshold = true;
    p.dragging = false;
    p.pressed = true;
    Ref<SceneObject> overRef(over);
    SceneObject* downHandler = over ? ui::GetEventHandler<IPointerDownHandler>(over) : nullptr;
    // Pressing anything else drops the selection; a control may select itself on its press.
    if (State().selected.Get() != downHandler) State().selected = nullptr;
    Ref<SceneObject> downRef(downHandler);
    if (downHandler) ui::Execute<IPointerDownHandler>(downHandler, p, &IPointerDownHandler::OnPointerDown);
    SceneObject* pressed = downRef.Get();
    // Without a down handler, or when it was destroyed by its own event, the nearest click handler
    // takes the press, so objects that handle only clicks work as well.
    if (!pressed && overRef) pressed = ui::GetEventHandler<IPointerClickHandler>(overRef.Get());
    const double now = Time::unscaledTime();
    if (pressed && pressed == p.pointerPress.Get() && now - p.clickTime < 0.3)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = pressed;
    p.rawPointerPress = overRef.Get();
    p.pointerDrag = overRef ? ui::GetEventHandler<IDragHandler>(overRef.Get()) : nullptr;
    // The potential drag handler may clear useDragThreshold, which makes the next move begin the
    // drag whatever its distance. Press sets the flag again each time.
    if (SceneObject* drag = p.pointerDrag.Get())
        ui::Execute<IInitializePotentialDragHandler>(
            drag, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Device events join the front step, so everything reported between two frames runs together in
// the next one. They also join it when gesture steps are waiting, without delaying those.
void Queue(InputEvent e) {
    ui::detail::EnsureSystems();
    auto& steps = State().steps;
    if (steps.empty()) steps.emplace_back();
    steps.front().push_back(e);
}

// Gesture steps go to the back, one frame each, so a gesture queued after another starts when that
// one has finished.
void QueueSteps(std::vector<std::vector<InputEvent>> gesture) {
    ui::detail::EnsureSystems();
    for (auto& step : gesture) State().steps.push_back(std::move(step));
}

// Selection alone is not enough: the selected object must have an InputField that reports focus
// and is active and enabled.
InputField* FocusedField() {
    SceneObject* selected = State().selected.Get();
    InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    return field && field->isFocused() && field->isActiveAndEnabled() ? field : nullptr;
}

}  // namespace

// The result is null both when the press hit no canvas and when the canvas has no event camera.
Camera* PointerEventData::pressEventCamera() const {
    return pointerPressRaycast.canvas ? pointerPressRaycast.canvas->eventCamera() : nullptr;
}
Camera* PointerEventData::enterEventCamera() const {
    return pointerCurrentRaycast.canvas ? pointerCurrentRaycast.canvas->eventCamera() : nullptr;
}

namespace ui {

// The second catch takes exceptions not derived from std::exception. Either kind would otherwise
// leave Process in the middle of a step, with its remaining events lost.
void detail::Guarded(const char* what, const SceneObject* target, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        log::Exception(std::string(what) + (target ? " on '" + target->path() + "'" : std::string()) + ": " +
                       e.what());
    } catch (...) {
        log::Exception(std::string(what) + (target ? " on '" + target->path() + "'" : std::string()) +
                       ": unknown exception");
    }
}

void EventSystem::PointerDown(int32_t id, Vec2 screen) {
    Queue({InputKind::Down, id, screen});
}
void EventSystem::PointerMove(int32_t id, Vec2 screen) {
    Queue({InputKind::Move, id, screen});
}
void EventSystem::PointerUp(int32_t id, Vec2 screen) {
    Queue({InputKind::Up, id, screen});
}
void EventSystem::Pinch(float ratio) {
    // Ratios are multiplied together in Process, so a zero, negative, infinite or NaN value would
    // spoil the whole step's result; such values are dropped here.
    if (std::isfinite(ratio) && ratio > 0) Queue({InputKind::Pinch, 0, {ratio, 0}});
}
void EventSystem::BackKey() {
    Queue({InputKind::Back, 0, {}});
}

void EventSystem::TypeText(std::string_view utf8) {
    // Empty committed text changes nothing and is not queued, whereas Compose queues empty text
    // because that is how a composition ends.
    if (!utf8.empty()) Queue({InputKind::Text, 0, {}, std::string(utf8)});
}
void EventSystem::Compose(std::string_view utf8) {
    Queue({InputKind::Compose, 0, {}, std::string(utf8)});
}
void EventSystem::EditKey(ui::EditKey key) {
    Queue({InputKind::Key, 0, {}, {}, key});
}
bool EventSystem::WantsText() {
    return FocusedField() != nullptr;
}

namespace {

// The ratio of the two touching fingers' distance to that after the last step.
void TrackPinch(InputState& s) {
    std::pair<int32_t, int32_t> fingers{-1, -1};
    int count = 0;
    Vec2 a, b;
    // The map is ordered by id, so the pair is always lower id first, whichever finger came down
    // first, and can be compared with the last one directly. Negative ids, the mouse, do not
    // count.
    for (const auto& [id, p] : s.pointers) {
        if (id < 0 || !p.pressed) continue;
        if (++count == 1) {
            fingers.first = id;
            a = p.position;
        } else if (count == 2) {
            fingers.second = id;
            b = p.position;
        }
    }
    // One finger or three end the measurement. When exactly two touch again, the first step only
    // records their distance and leaves the ratio alone.
    if (count != 2) {
        s.pinchFingers = {-1, -1};
        s.pinchDistance = -1;
        return;
    }
    const float distance = (a - b).magnitude();
    // The same two fingers must have been measured before: going from 100 to 150 pixels apart
    // multiplies the ratio by 1.5. Both distances must be above 0, which avoids a division by zero
    // and a ratio of 0.
    if (fingers == s.pinchFingers && s.pinchDistance > 0 && distance > 0)
        s.pinchRatio *= distance / s.pinchDistance;
    s.pinchFingers = fingers;
    s.pinchDistance = distance;
}

}  // namespace

void EventSystem::Process() {
    auto& s = State();
    // These are cleared before the empty check, so that a frame without input does not repeat the
    // flags of the last one.
    s.backThisFrame = false;
    s.pressedThisFrame = false;
    s.pinchRatio = 1;
    if (s.steps.empty()) return;
    // The step leaves the queue before its events run, so input queued by a handler lands in a
    // later step and cannot disturb this loop.
    std::vector<InputEvent> step = std::move(s.steps.front());
    s.steps.pop_front();
    for (const InputEvent& e : step) {
        if (e.kind == InputKind::Pinch) {
            s.pinchRatio *= e.position.x;
            continue;
        }
        if (e.kind == InputKind::Back) {
            s.backThisFrame = true;
            // The copy lets a listener remove itself or add others while the loop runs.
            auto listeners = s.backListeners;
            for (auto& [id, fn] : listeners) ui::detail::Guarded("back listener", nullptr, fn);
            continue;
        }
        if (e.kind == InputKind::Text || e.kind == InputKind::Compose || e.kind == InputKind::Key) {
            ui::detail::Guarded("text input", s.selected.Get(), [&] { Edit(e); });
            continue;
        }
        auto [it, fresh] = s.pointers.try_emplace(e.pointerId);
        PointerEventData& p = it->second;
        if (fresh) {
            p.pointerId = e.pointerId;
            // A new pointer starts at its first reported position, so its first delta is zero and
            // not a jump from the default position.
            p.position = e.position;
        }
        s.lastPointer = e.pointerId;
        switch (e.kind) {
            case InputKind::Down:
                // A second down without an up closes the earlier press first, so handlers and
                // finger listeners get an up for each down.
                if (p.pressed) {
                    Release(p);
                    Notify(ui::FingerEvent::Up, p);
                }
                Press(p, e.position);
                s.pressedThisFrame = true;
                Notify(ui::FingerEvent::Down, p);
                break;
            case InputKind::Move:
                Move(p, e.position);
                break;
            case InputKind::Up:
                if (!p.pressed) break;
                // A release at a new position counts as a move first, so a drag reaches its last
                // point; a press and a distant release in one step still begin, move and end a
                // drag. At the same position only the raycast is refreshed, without another
                // OnDrag.
                if (e.position != p.position)
                    Move(p, e.position);
                else
                    Hover(p, e.position);
                Release(p);
                Notify(ui::FingerEvent::Up, p);
                {
                    const float t = s.dragThreshold;
                    // The test is strictly less, the counterpart of the >= in Move: exactly 10
                    // pixels is a drag distance and no tap at the default threshold. Only the two
                    // end points count, so a finger that wanders off and returns still taps. A
                    // threshold of 0 allows no taps.
                    if ((p.position - p.pressPosition).sqrMagnitude() < t * t) {
                        ui::detail::DeliverWorldTap(p);
                        Notify(ui::FingerEvent::Tap, p);
                    }
                }
                break;
            default:
                break;
        }
    }
    // Measured after all events of the step, so that the moves of both fingers count together and
    // not one by one.
    TrackPinch(s);
}

bool EventSystem::IsPointerOverGameObject(int32_t id) {
    auto& s = State();
    auto it = s.pointers.find(id);
    // An unknown id gives false, as does a lifted finger, whose pointerEnter is cleared by
    // Release.
    return it != s.pointers.end() && it->second.pointerEnter;
}

bool EventSystem::IsPointerOverGameObject() {
    return IsPointerOverGameObject(State().lastPointer);
}

Vec2 EventSystem::PointerPosition(int32_t id) {
    auto& s = State();
    auto it = s.pointers.find(id);
    return it == s.pointers.end() ? Vec2{} : it->second.position;
}

Vec2 EventSystem::PointerPosition() {
    return PointerPosition(State().lastPointer);
}

// The address points into the shared map. Entries are not erased one by one, so it holds until a
// world reset clears the map, and its contents change as input is processed.
const PointerEventData* EventSystem::Pointer(int32_t id) {
    auto& s = State();
    auto it = s.pointers.find(id);
    return it == s.pointers.end() ? nullptr : &it->second;
}

bool EventSystem::BackPressedThisFrame() {
    return State().backThisFrame;
}

bool EventSystem::PressedThisFrame() {
    return State().pressedThisFrame;
}

float EventSystem::PinchRatio() {
    return State().pinchRatio;
}

int32_t EventSystem::AddBackListener(std::function<void()> listener) {
    auto& s = State();
    s.backListeners.emplace_back(++s.nextBackListener, std::move(listener));
    return s.nextBackListener;
}

void EventSystem::RemoveBackListener(int32_t id) {
    auto& l = State().backListeners;
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->first == id) {
            l.erase(it);
            return;
        }
}

int32_t EventSystem::AddFingerListener(FingerEvent kind, std::function<void(const Finger&)> listener) {
    auto& s = State();
    s.fingerListeners.push_back({++s.nextBackListener, kind, std::move(listener)});
    return s.nextBackListener;
}

void EventSystem::RemoveFingerListener(int32_t id) {
    std::erase_if(State().fingerListeners, [id](const auto& l) { return l.id == id; });
}

float EventSystem::dragThreshold() {
    return State().dragThreshold;
}
void EventSystem::SetDragThreshold(float pixels) {
    // The threshold is squared when compared, so -10 would act like 10; negative values become 0
    // instead.
    State().dragThreshold = pixels < 0 ? 0 : pixels;
}

SceneObject* EventSystem::currentSelectedGameObject() {
    return State().selected.Get();
}
void EventSystem::SetSelectedGameObject(SceneObject* object) {
    // Stores the reference and calls no handler. A field selected this way receives text only once
    // it also reports focus.
    State().selected = object;
}

bool EventSystem::HasPendingInput() {
    return !State().steps.empty();
}

// ---- conversions

Camera* CameraFor(const SceneObject* object) {
    if (const RectTransform* rt = RectTransform::Of(object))
        if (Canvas* c = rt->canvas()) return c->rootCanvas()->eventCamera();
    return Camera::main();
}

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world) {
    // Without a camera, world x and y are taken as screen pixels already.
    return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

// Casts a ray through the screen point and meets it with the infinite plane of the rectangle, so a
// hit may lie outside the edges. On failure, world is left unchanged.
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera,
                                        Vec3& world) {
    if (!rect) return false;
    Vec3 origin{screen.x, screen.y, -1};
    Vec3 dir = Vec3::forward();
    if (camera) {
        const SceneObject* co = camera->gameObject();
        // Orthographic rays are parallel, so the origin moves with the pixel and the direction is
        // the camera's. Perspective rays share the camera position, and the direction comes from
        // the pixel's point at depth 1.
        if (camera->orthographic()) {
            origin = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
            dir = co->rotation() * Vec3::forward();
        } else {
            origin = co->position();
            dir = (camera->ScreenToWorldPoint({screen.x, screen.y, 1}) - origin).normalized();
        }
    }
    const SceneObject* o = rect->gameObject();
    const Vec3 normal = o->rotation() * Vec3::forward();
    const float denom = Dot(dir, normal);
    // A ray nearly parallel to the plane has no usable meeting point, and dividing by such a small
    // value would throw the result far away.
    if (std::fabs(denom) < 1e-6f) return false;
    // The distance along the ray: from z = -1 straight along z to a plane at z = 0 facing the same
    // way, t is 1 / 1 = 1. A negative t, a plane behind the origin, counts as a hit too.
    const float t = Dot(o->position() - origin, normal) / denom;
    world = origin + dir * t;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera,
                                        Vec2& local) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    local = rect->gameObject()->InverseTransformPoint(world).xy();
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    const Rect r = rect->rect();
    // The test runs in the rectangle's own space, so rotation and scale are covered. All four
    // edges are inside, so a point on a shared border is in both neighbours.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// ---- test API

namespace test {

Vec2 ScreenPointOf(SceneObject* object) {
    if (!object) return {};
    // Pending layout is applied first; otherwise the centre could come from an old size or place.
    Canvas::ForceUpdateCanvases();
    if (const RectTransform* rt = RectTransform::Of(object)) {
        const Vec3 world = object->TransformPoint(Vec3(rt->rect().center(), 0));
        return WorldToScreenPoint(CameraFor(object), world);
    }
    return WorldToScreenPoint(Camera::main(), object->position());
}

// The point is worked out when the gesture is queued, not when it runs, so an object that moves in
// between may be missed.
void Tap(SceneObject* object, int32_t pointerId) {
    TapScreen(ScreenPointOf(object), pointerId);
}

void TapScreen(Vec2 screen, int32_t pointerId) {
    QueueSteps({{{InputKind::Down, pointerId, screen}}, {{InputKind::Up, pointerId, screen}}});
}

void Drag(Vec2 from, Vec2 to, int32_t moveFrames, int32_t pointerId) {
    if (moveFrames < 1) moveFrames = 1;
    std::vector<std::vector<InputEvent>> steps;
    steps.push_back({{InputKind::Down, pointerId, from}});
    // Starts at 1 because the press already covers `from`: five moves from x = 0 to 100 go to 20,
    // 40, 60, 80 and 100.
    for (int32_t i = 1; i <= moveFrames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        steps.push_back({{InputKind::Move, pointerId, LerpUnclamped(from, to, t)}});
    }
    steps.push_back({{InputKind::Up, pointerId, to}});
    QueueSteps(std::move(steps));
}

void Drag(SceneObject* from, Vec2 to, int32_t moveFrames, int32_t pointerId) {
    Drag(ScreenPointOf(from), to, moveFrames, pointerId);
}

void PressBack() {
    QueueSteps({{{InputKind::Back, 0, {}}}});
}

void Type(std::string_view utf8) {
    QueueSteps({{{InputKind::Text, 0, {}, std::string(utf8)}}});
}

void PressKey(EditKey key) {
    QueueSteps({{{InputKind::Key, 0, {}, {}, key}}});
}

void Press(Vec2 screen, int32_t pointerId) {
    QueueSteps({{{InputKind::Down, pointerId, screen}}});
}

void MoveTo(Vec2 from, Vec2 to, int32_t moveFrames, int32_t pointerId) {
    // At least one move is queued, so that a count of 0 or less still brings the pointer to `to`.
    if (moveFrames < 1) moveFrames = 1;
    std::vector<std::vector<InputEvent>> steps;
    for (int32_t i = 1; i <= moveFrames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        steps.push_back({{InputKind::Move, pointerId, LerpUnclamped(from, to, t)}});
    }
    QueueSteps(std::move(steps));
}

void Release(Vec2 screen, int32_t pointerId) {
    QueueSteps({{{InputKind::Up, pointerId, screen}}});
}

void TwoFingerDrag(Vec2 fromA, Vec2 toA, Vec2 fromB, Vec2 toB, int32_t moveFrames) {
    if (moveFrames < 1) moveFrames = 1;
    std::vector<std::vector<InputEvent>> steps;
    // Both fingers share each step, so TrackPinch sees them down together, stores the starting
    // distance in this step and compares with it from the first move on.
    steps.push_back({{InputKind::Down, 0, fromA}, {InputKind::Down, 1, fromB}});
    for (int32_t i = 1; i <= moveFrames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        steps.push_back({{InputKind::Move, 0, LerpUnclamped(fromA, toA, t)},
                         {InputKind::Move, 1, LerpUnclamped(fromB, toB, t)}});
    }
    steps.push_back({{InputKind::Up, 0, toA}, {InputKind::Up, 1, toB}});
    QueueSteps(std::move(steps));
}

void Pinch(Vec2 centre, float fromSpread, float toSpread, int32_t moveFrames) {
    // Each finger sits half the spread from the centre. Going from 200 to 100 around x = 500, they
    // move from 400 and 600 to 450 and 550, and the frames' ratios multiply to about 0.5.
    const Vec2 from{fromSpread * 0.5f, 0}, to{toSpread * 0.5f, 0};
    TwoFingerDrag(centre - from, centre - to, centre + from, centre + to, moveFrames);
}

void Press(SceneObject* object, int32_t pointerId) {
    Press(ScreenPointOf(object), pointerId);
}

void Release(SceneObject* object, int32_t pointerId) {
    Release(ScreenPointOf(object), pointerId);
}

void Hold(int32_t frames) {
    // Each empty step uses up one frame in Process, which holds back the steps queued behind it. A
    // negative count becomes 0, since the cast to size_t would turn it into a huge one.
    QueueSteps(std::vector<std::vector<InputEvent>>(static_cast<size_t>(std::max(frames, 0))));
}

void Slide(SceneObject* from, SceneObject* to, int32_t moveFrames, int32_t pointerId) {
    MoveTo(ScreenPointOf(from), ScreenPointOf(to), moveFrames, pointerId);
}

}  // namespace test
}  // namespace ui

void ui::detail::EnsureSystems() {
    static bool done = false;
    if (done) return;
    // Registration happens once per run. A world reset clears the input state but not this flag,
    // so the frame systems are not registered a second time.
    done = true;
    world::RegisterReset("ui", [] {
        auto& s = State();
        s.steps.clear();
        s.pointers.clear();
        s.lastPointer = 0;
        s.backThisFrame = false;
        s.pressedThisFrame = false;
        s.pinchRatio = 1;
        s.pinchFingers = {-1, -1};
        s.pinchDistance = -1;
        s.backListeners.clear();
        s.fingerListeners.clear();
        s.dragThreshold = 10;
        s.selected = nullptr;
    });
    // Canvases fit the screen and layouts settle before input is raycast, and
    // again after LateUpdate so what a frame changed is in place when it ends.
    frame::RegisterSystem("ui.input", frame::Phase::BeforeUpdate, [] {
        Canvas::ForceUpdateCanvases();
        ui::EventSystem::Process();
    });
    frame::RegisterSystem("ui.layout", frame::Phase::AfterLateUpdate, [] { Canvas::ForceUpdateCanvases(); });
}

}  // namespace engine
