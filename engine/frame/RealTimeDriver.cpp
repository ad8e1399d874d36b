/*
 * Paces frames on the steady clock, which changes to the wall clock do not move. Each turn of the
 * loop measures the time since the previous frame began, hands it to RunFrame and sleeps until the
 * next slot of the schedule. A stop request, the frame limit or the time limit ends it.
 */
#include "engine/frame/RealTimeDriver.h"

#include <chrono>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/frame/Frame.h"

namespace engine::frame {
namespace {
using Clock = std::chrono::steady_clock;
// Start-up is when the process first asked for the real clock.
Clock::time_point StartUp() {
    static const Clock::time_point start = Clock::now();
    return start;
}
double SecondsSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}
}  // namespace

// _fps starts at 60, so a refused rate still leaves a usable one.
RealTimeDriver::RealTimeDriver(int32_t targetFrameRate) : _fps(60) {
    SetTargetFrameRate(targetFrameRate);
}

void RealTimeDriver::SetTargetFrameRate(int32_t fps) {
    if (fps < 1) {
        log::Error("frame: the target frame rate must be at least 1, got " + std::to_string(fps));
        return;
    }
    _fps = fps;
}

int64_t RealTimeDriver::Run(Limits limits) {
    ClearStopRequest();
    StartUp();
    const Clock::time_point begin = Clock::now();
    // Worked out once per Run: a rate set by a tick takes effect at the next Run.
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _fps));
    Clock::time_point next = begin;
    Clock::time_point last = begin - period;  // the first frame lasts one period
    int64_t frames = 0;
    while (limits.frames < 0 || frames < limits.frames) {
        if (limits.seconds >= 0 && SecondsSince(begin, Clock::now()) >= limits.seconds) break;
        const Clock::time_point now = Clock::now();
        const float delta = static_cast<float>(SecondsSince(last, now));
        last = now;
        RunFrame(delta, SecondsSince(StartUp(), now));
        ++frames;
        if (StopRequested()) break;
        next += period;
        const Clock::time_point after = Clock::now();
        // At 60 frames per second a slot is about 16.7 ms; after a frame of 40 ms the next starts
        // at once, and the missed slots are not made up.
        if (next < after) next = after;  // behind: do not rush to catch up
        if (limits.seconds >= 0) {
            const Clock::time_point deadline = begin + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(limits.seconds));
            // No further frame fits before the deadline, so the rest of the time is slept out.
            // When the frame limit is already reached, the check below returns without that sleep.
            if (next > deadline && (limits.frames < 0 || frames < limits.frames)) {
                std::this_thread::sleep_until(deadline);
                break;
            }
        }
        if (limits.frames >= 0 && frames >= limits.frames) break;
        std::this_thread::sleep_until(next);
    }
    return frames;
}

}  // namespace engine::frame
