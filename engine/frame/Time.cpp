/*
 * Holds the frame clock in one static struct: AdvanceClock moves it at the start of a frame and
 * the getters read it, so the times stand still until the next advance. A new time scale therefore
 * shows in deltaTime only from the next frame.
 */
#include "engine/frame/Time.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/frame/Runtime.h"

namespace engine {
namespace {
struct Clock {
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    int64_t frames = 0;
};
Clock& C() {
    static Clock clock;
    return clock;
}
}  // namespace

float Time::deltaTime() {
    return C().delta;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDelta;
}
float Time::timeScale() {
    return C().scale;
}
double Time::time() {
    return C().time;
}
double Time::unscaledTime() {
    return C().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return C().realtime;
}
int64_t Time::frameCount() {
    return C().frames;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        log::Error("Time: time scale must be a number of at least 0, got " + std::to_string(scale));
        return;
    }
    // Makes sure a world reset will put the scale back to 1.
    runtime::EnsureRegistered();
    C().scale = scale;
}

namespace runtime {
void AdvanceClock(float unscaledDelta, double realtimeSinceStartup) {
    Clock& c = C();
    // One NaN would stay in the sums for good. The frame still counts, with a length of 0.
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
    c.unscaledDelta = unscaledDelta;
    // A frame of 0.02 at scale 0.5 adds 0.01 to time and 0.02 to unscaledTime.
    c.delta = unscaledDelta * c.scale;
    c.time += c.delta;
    c.unscaledTime += unscaledDelta;
    c.realtime = realtimeSinceStartup;
    ++c.frames;
}
void ResetClock() {
    C() = Clock{};
}
}  // namespace runtime

}  // namespace engine
