/*
 * Turns the event system's pointer state into Down, Up and Tap calls for the registered handlers.
 * The first Add hooks Poll into the AfterUpdate phase and registers a world reset that clears the
 * shared State. Each poll compares a pointer with the Track kept from earlier polls and reports
 * the difference through Notify.
 */
#include "ui/UITouchInput.h"

#include <array>
#include <vector>

#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/ui/EventSystem.h"

namespace {

struct Track {
    bool pressed = false;
    bool dragged = false;
    double clickTime = -1;
    engine::Vec2 start;
};

struct Entry {
    int32_t id;
    UITouchInput::EGesture gesture;
    UITouchInput::Handler handler;
};

struct State {
    std::vector<Entry> entries;
    int32_t nextId = 0;
    std::array<Track, UITouchInput::kMaxFingers + 1> tracks{};  // [0] is the mouse
};

State& S() {
    static State s;
    return s;
}

void Notify(UITouchInput::EGesture gesture, const UIFinger& finger) {
    // A handler may add or remove listeners while it runs, so the loop walks a copy. One removed
    // during the round is still called in it.
    auto copy = S().entries;
    for (const auto& e : copy)
        if (e.gesture == gesture && e.handler) e.handler(finger);
}

void Poll() {
    auto& s = S();
    if (s.entries.empty()) return;
    for (int32_t id = -1; id < UITouchInput::kMaxFingers; ++id) {
        const engine::PointerEventData* p = engine::ui::EventSystem::Pointer(id);
        // Shifted by one: the mouse, -1, uses track 0 and touch 9 uses track 10.
        Track& t = s.tracks[static_cast<size_t>(id + 1)];
        if (!p) {
            t = {};
            continue;
        }
        // A changed click time means a new press, held or already lifted. If an older press is
        // still tracked and the pointer is up, this poll only ends the older one.
        const bool newPress = p->clickTime != t.clickTime && (p->pressed || !t.pressed);
        UIFinger finger{id, p->position, p->pressPosition};
        if (t.pressed && (newPress || !p->pressed)) {
            // The press seen before has ended (perhaps replaced by a new one this frame).
            UIFinger up{id, newPress ? t.start : p->position, t.start};
            // A replaced press gets its Up at its own start point and no Tap.
            if (!newPress) {
                Notify(UITouchInput::EGesture::Up, up);
                if (!t.dragged && (p->position - t.start).magnitude() <= UITouchInput::kTapMovePixels)
                    Notify(UITouchInput::EGesture::Tap, up);
            } else {
                Notify(UITouchInput::EGesture::Up, up);
            }
            t.pressed = false;
        }
        if (newPress) {
            t.clickTime = p->clickTime;
            t.start = p->pressPosition;
            t.dragged = p->dragging;
            Notify(UITouchInput::EGesture::Down, finger);
            if (p->pressed) {
                t.pressed = true;
            } else {
                // Pressed and lifted within one input step.
                Notify(UITouchInput::EGesture::Up, finger);
                if ((p->position - p->pressPosition).magnitude() <= UITouchInput::kTapMovePixels)
                    Notify(UITouchInput::EGesture::Tap, finger);
            }
        } else if (t.pressed) {
            // Kept once set: a finger that dragged and then came to rest still makes no Tap.
            t.dragged = t.dragged || p->dragging;
        }
    }
}

}  // namespace

int32_t UITouchInput::Add(EGesture gesture, Handler handler) {
    static const bool ready = [] {
        engine::world::RegisterReset("ui.touch", [] { S() = State{}; });
        engine::frame::RegisterSystem("ui.touch", engine::frame::Phase::AfterUpdate, [] { Poll(); });
        return true;
    }();
    (void)ready;
    auto& s = S();
    s.entries.push_back({++s.nextId, gesture, std::move(handler)});
    return s.nextId;
}

void UITouchInput::Remove(int32_t id) {
    auto& e = S().entries;
    for (auto it = e.begin(); it != e.end(); ++it)
        if (it->id == id) {
            e.erase(it);
            return;
        }
}
