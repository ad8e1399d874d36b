/*
 * Drives the engine's global time scale from pause switches and timed changes. Pause writes 0, and
 * Resume writes the default once the last switch is off. A timed change writes its scale at once
 * and leaves the way back to a routine, which asks IsPoase at each step and stands still while a
 * switch is on. The instance is reached through a static Ref that Awake fills, so Instance gives
 * null before the first Awake.
 */
#include "core/TimeScaler.h"

#include <algorithm>

#include "engine/base/World.h"
#include "engine/frame/Time.h"
#include "engine/scene/Ref.h"

namespace {
// A function-local static is built on first use, so it does not depend on the initialization order
// of other files.
engine::Ref<TimeScaler>& Current() {
    static engine::Ref<TimeScaler> current;
    return current;
}
}  // namespace

TimeScaler* TimeScaler::Instance() {
    return Current().Get();
}

void TimeScaler::Awake() {
    engine::world::RegisterReset("TimeScaler", [] { Current().Reset(); });
    Current() = this;
}

void TimeScaler::Set_AtDefalut() {
    engine::Time::SetTimeScale(_defaultTimeScale);
}

void TimeScaler::Pause(EPauseOwnerType owner) {
    // A switch, not a counter: two Pause calls by one owner are undone by a single Resume.
    _pauseSwitches[owner] = true;
    engine::Time::SetTimeScale(0.0f);
}

void TimeScaler::Resume(EPauseOwnerType owner) {
    // Uses find so that an owner who never paused gets no entry, which HasEntry would report. With
    // Tutorial and BossKill both on, resuming Tutorial leaves the scale at 0, and resuming
    // BossKill then writes the default.
    if (auto it = _pauseSwitches.find(owner); it != _pauseSwitches.end()) it->second = false;
    if (!IsPoase()) engine::Time::SetTimeScale(_defaultTimeScale);
}

bool TimeScaler::GetIsPause(EPauseOwnerType owner) const {
    auto it = _pauseSwitches.find(owner);
    return it != _pauseSwitches.end() && it->second;
}

bool TimeScaler::IsPoase() const {
    // Entries stay in the map as false after Resume, so the values must be checked; a filled map
    // does not mean a pause.
    for (const auto& [owner, on] : _pauseSwitches)
        if (on) return true;
    return false;
}

void TimeScaler::Set_ForDuration(float timeScale, float duration) {
    engine::Time::SetTimeScale(timeScale);
    // Ends an earlier timed change, which would otherwise write the default in the middle of this
    // one. It must come before StartRoutine or it would stop the new routine too.
    StopAllRoutines();
    StartRoutine(Set_AtDefault_AfterDuration(duration), {.name = "Set_AtDefault_AfterDuration"});
}

void TimeScaler::Set_ForDuration_Slowly(float timeScale, float duration, float returnDuraion) {
    engine::Time::SetTimeScale(timeScale);
    StopAllRoutines();
    StartRoutine(Set_AtDefault_AfterDuration_Slowly(timeScale, duration, returnDuraion),
                 {.name = "Set_AtDefault_AfterDuration_Slowly"});
}

// Both routines step once per frame, also at scale 0, and count only real frame time; while
// an owner pauses they neither count nor write the scale.
engine::Routine TimeScaler::Set_AtDefault_AfterDuration(float duration) {
    float elapsed = 0.0f;
    for (;;) {
        if (!IsPoase()) {
            // Unscaled time is needed because the scale may be 0, where scaled time would never
            // advance. The comparison is strict: with a duration of 1 and frames of 0.25 s, the
            // fifth counted step ends it.
            elapsed += engine::Time::unscaledDeltaTime();
            if (elapsed > duration) {
                engine::Time::SetTimeScale(_defaultTimeScale);
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
}

engine::Routine TimeScaler::Set_AtDefault_AfterDuration_Slowly(float timeScale, float duration,
                                                               float returnDuraion) {
    float elapsed = 0.0f;
    for (;;) {
        if (!IsPoase()) {
            elapsed += engine::Time::unscaledDeltaTime();
            if (elapsed > duration) {
                // Time beyond the hold is dropped, and the return starts by counting this frame's
                // delta.
                elapsed = 0.0f;
                break;  // into the return in this same step
            }
        }
        co_await engine::NextFrame();
    }
    for (;;) {
        if (!IsPoase()) {
            elapsed += engine::Time::unscaledDeltaTime();
            if (elapsed > returnDuraion) {
                engine::Time::SetTimeScale(_defaultTimeScale);
                co_return;
            }
            // A return time of 0 ends above unless no time passed; never divide by it.
            const float t = returnDuraion > 0.0f ? std::clamp(elapsed / returnDuraion, 0.0f, 1.0f) : 1.0f;
            // The default is read at each step, so a change to it during the return takes effect.
            // From 0.2 to a default of 1 over 2 s, 0.5 s gives t = 0.25 and a scale of 0.4.
            engine::Time::SetTimeScale(timeScale + (_defaultTimeScale - timeScale) * t);
        }
        co_await engine::NextFrame();
    }
}

const char* EnumName(TimeScaler::EPauseOwnerType owner) {
    // Without a default label, compilers can warn when a new owner is missing here; a value
    // outside the enum reaches the last return.
    switch (owner) {
        case TimeScaler::EPauseOwnerType::Tutorial:
            return "Tutorial";
        case TimeScaler::EPauseOwnerType::AskRebirth:
            return "AskRebirth";
        case TimeScaler::EPauseOwnerType::Rebirth:
            return "Rebirth";
        case TimeScaler::EPauseOwnerType::MazeExit:
            return "MazeExit";
        case TimeScaler::EPauseOwnerType::MineExit:
            return "MineExit";
        case TimeScaler::EPauseOwnerType::BossKill:
            return "BossKill";
        case TimeScaler::EPauseOwnerType::AskInfinityExit:
            return "AskInfinityExit";
        case TimeScaler::EPauseOwnerType::InfinityResult:
            return "InfinityResult";
        case TimeScaler::EPauseOwnerType::End:
            return "End";
    }
    return "EPauseOwnerType(?)";
}
