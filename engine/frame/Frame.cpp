/*
 * Keeps the named per-frame systems in one list and runs a frame by walking that list once per
 * phase, calling the clock, scene and routine code in between. All state sits in a single
 * process-wide FrameState reached through F(). Registering appends to the list, and RunPhase picks
 * out the entries of its phase. Unregistering only marks an entry while a phase is being walked,
 * and the erase follows when the walk ends, so a tick may add or remove systems, itself included.
 */
#include "engine/frame/Frame.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/base/World.h"
#include "engine/base/WorldTeardown.h"
#include "engine/frame/Runtime.h"
#include "engine/frame/Time.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {
constexpr double kDefaultSlowInterval = 0.25;

struct System {
    std::string name;
    frame::Phase phase;
    std::function<void()> tick;
    // Lookups skip a marked entry, so its name can be registered again before the entry is erased.
    bool removed = false;
};

struct FrameState {
    std::vector<System> systems;
    int32_t running = 0;  // phases being walked; removals wait until none is
    double slowInterval = kDefaultSlowInterval;
    double sinceSlow = 0;
    bool inFrame = false;
    bool stopRequested = false;
};
FrameState& F() {
    static FrameState& state = *new FrameState;  // outlives objects freed at exit
    return state;
}

void RunPhase(frame::Phase phase) {
    FrameState& f = F();
    ++f.running;
    // Systems registered during the phase run from the next frame.
    const size_t count = f.systems.size();
    // Indexes, not iterators: a tick that registers a system can make the vector reallocate.
    // Erasing is held back while running is above 0, so every index below count stays valid.
    for (size_t i = 0; i < count; ++i) {
        if (f.systems[i].removed || f.systems[i].phase != phase) continue;
        auto tick = f.systems[i].tick;  // a tick may unregister itself
        // A throwing tick costs only that system its turn. If the exception got out, running would
        // stay above 0 and marked entries would never be erased.
        try {
            tick();
        } catch (const std::exception& e) {
            log::Exception("system '" + f.systems[i].name + "': " + e.what());
        } catch (...) {
            log::Exception("system '" + f.systems[i].name + "': unknown exception");
        }
    }
    if (--f.running == 0) std::erase_if(f.systems, [](const System& s) { return s.removed; });
}
}  // namespace

namespace runtime {
void EnsureRegistered() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a later call returns at once and neither callback is
    // registered twice.
    done = true;
    // The scenes go first, whenever the other state registered its reset.
    world::RegisterTeardown("engine.scenes", [] {
        // Routines are reset on both sides of the scenes, so none started while the scenes are
        // reset is left behind.
        routine::detail::ResetRoutines();
        scene::detail::ResetScenes();
        routine::detail::ResetRoutines();
    });
    // Leaves systems, running and inFrame alone: they describe registrations and a walk that may
    // be under way, not world state.
    world::RegisterReset("engine.runtime", [] {
        ResetClock();
        FrameState& f = F();
        f.slowInterval = kDefaultSlowInterval;
        f.sinceSlow = 0;
        f.stopRequested = false;
    });
}
}  // namespace runtime

namespace frame {

const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::BeforeUpdate:
            return "BeforeUpdate";
        case Phase::AfterUpdate:
            return "AfterUpdate";
        case Phase::SlowUpdate:
            return "SlowUpdate";
        case Phase::AfterLateUpdate:
            return "AfterLateUpdate";
        case Phase::EndOfFrame:
            return "EndOfFrame";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

bool RegisterSystem(std::string_view name, Phase phase, std::function<void()> tick) {
    runtime::EnsureRegistered();
    if (HasSystem(name)) return false;
    F().systems.push_back({std::string(name), phase, std::move(tick)});
    return true;
}

bool UnregisterSystem(std::string_view name) {
    FrameState& f = F();
    for (auto& s : f.systems)
        if (!s.removed && s.name == name) {
            s.removed = true;
            // Outside a phase the entry goes at once; inside one, RunPhase erases it after the
            // walk.
            if (f.running == 0) std::erase_if(f.systems, [](const System& x) { return x.removed; });
            return true;
        }
    return false;
}

bool HasSystem(std::string_view name) {
    return std::any_of(F().systems.begin(), F().systems.end(),
                       [&](const System& s) { return !s.removed && s.name == name; });
}

// _name is declared before _owned and so is initialized first; RegisterSystem therefore reads the
// member, not the moved-from parameter. When the name is taken, _owned is false and the destructor
// leaves the other owner's system in place.
ScopedSystem::ScopedSystem(std::string name, Phase phase, std::function<void()> tick)
    : _name(std::move(name)), _owned(RegisterSystem(_name, phase, std::move(tick))) {}
ScopedSystem::~ScopedSystem() {
    if (_owned) UnregisterSystem(_name);
}

void SetSlowUpdateInterval(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(seconds > 0)) {
        log::Error("frame: the slow-update interval must be above 0 seconds, got " + std::to_string(seconds));
        return;
    }
    runtime::EnsureRegistered();
    F().slowInterval = seconds;
}
double SlowUpdateInterval() {
    return F().slowInterval;
}

bool InFrame() {
    return F().inFrame;
}
void RequestStop() {
    F().stopRequested = true;
}
bool StopRequested() {
    return F().stopRequested;
}
void ClearStopRequest() {
    F().stopRequested = false;
}

void RunFrame(float unscaledDelta, double realtimeSinceStartup) {
    FrameState& f = F();
    if (f.inFrame) {
        log::Error("frame: a frame cannot run inside another frame");
        return;
    }
    runtime::EnsureRegistered();
    f.inFrame = true;
    runtime::AdvanceClock(unscaledDelta, realtimeSinceStartup);
    RunPhase(Phase::BeforeUpdate);
    scene::detail::RunStarts();
    scene::detail::RunUpdates();
    routine::RunSegment(Segment::Update);
    RunPhase(Phase::AfterUpdate);
    // A tiny slack keeps sums of float deltas from missing an interval by rounding.
    f.sinceSlow += Time::unscaledDeltaTime();
    if (f.sinceSlow + 1e-6 >= f.slowInterval) {
        // The remainder carries over: at 0.25 with frames of 0.1, the third frame reaches 0.3,
        // runs the slow update and keeps 0.05. The max stops the slack from leaving a negative
        // remainder.
        f.sinceSlow = std::max(0.0, f.sinceSlow - f.slowInterval);
        // A frame of 1 second leaves 0.75, more than an interval, so the backlog is dropped
        // instead of running a slow update in each of the next frames.
        if (f.sinceSlow > f.slowInterval) f.sinceSlow = 0;  // after a long stall, once
        RunPhase(Phase::SlowUpdate);
        routine::RunSegment(Segment::SlowUpdate);
    }
    scene::detail::RunLateUpdates();
    routine::RunSegment(Segment::LateUpdate);
    RunPhase(Phase::AfterLateUpdate);
    routine::RunEndOfFrame();
    RunPhase(Phase::EndOfFrame);
    scene::detail::ProcessDestroys();
    // Cleared before the pending load, so code run by the load sees InFrame() as false.
    f.inFrame = false;
    scene::detail::ProcessPendingLoad();
    memory::KeepHeapOnLargePages();
}

}  // namespace frame
}  // namespace engine
