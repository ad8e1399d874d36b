/*
 * Holds the run's start-up timing in one shared Road: timed waits pile up in it until the first
 * OnGameTick copies their sum beside the frame count and the real time, then logs all three.
 */
#include "app/BootClock.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/frame/Time.h"

namespace BootClock {
namespace {

struct Road {
    double waits = 0;
    std::optional<FirstTick> first;
};

// The first use also registers a world reset that puts an empty Road back, so the next game tick
// after a reset is recorded as a first one again.
Road& State() {
    static Road road;
    static const bool registered = [] {
        engine::world::RegisterReset("BootClock", [] { road = Road{}; });
        return true;
    }();
    (void)registered;
    return road;
}

// One decimal is kept: 0.0125 seconds gives "12.5".
std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds * 1000.0);
    return text;
}

}  // namespace

void AddTimedWait(double seconds) {
    // Zero and negative lengths are dropped, so the sum cannot shrink.
    if (seconds > 0) State().waits += seconds;
}

double TimedWaitSeconds() {
    return State().waits;
}

void OnGameTick() {
    Road& road = State();
    // Waits added after the first tick still raise TimedWaitSeconds, but not the recorded
    // waitSeconds.
    if (road.first) return;
    // The drivers count real time from the first frame on.
    road.first = FirstTick{engine::Time::frameCount(), engine::Time::realtimeSinceStartup(), road.waits};
    engine::log::Info("first ticking frame " + std::to_string(road.first->frame) + ", " +
                      Milliseconds(road.first->seconds) + " ms after the first, " +
                      Milliseconds(road.first->waitSeconds) + " ms of it the title's timed waits");
}

const std::optional<FirstTick>& First() {
    return State().first;
}

}  // namespace BootClock
