#pragma once
// One frame, in this order:
//   1. the clock advances (Time)
//   2. systems of phase BeforeUpdate (input, network polls)
//   3. Start of components that became active and enabled since the last frame
//   4. Update of every active and enabled component
//   5. routines of segment Update
//   6. systems of phase AfterUpdate
//   7. when the slow-update interval (unscaled seconds, 0.25 by default) has
//      passed: systems of phase SlowUpdate, then routines of segment SlowUpdate
//   8. LateUpdate of every active and enabled component
//   9. routines of segment LateUpdate
//  10. systems of phase AfterLateUpdate
//  11. routines waiting for EndOfFrame
//  12. systems of phase EndOfFrame
//  13. deferred destroys, then a scene load asked for during the frame
//
// Systems are registered once by name (a later call with the same name is
// ignored) and run in registration order within their phase. Registrations live
// for the process: the world reset leaves them, each system resets its own state.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::frame {

enum class Phase : uint8_t { BeforeUpdate, AfterUpdate, SlowUpdate, AfterLateUpdate, EndOfFrame };
const char* PhaseName(Phase phase);

// Returns false (and changes nothing) when the name is taken.
bool RegisterSystem(std::string_view name, Phase phase, std::function<void()> tick);
bool UnregisterSystem(std::string_view name);
bool HasSystem(std::string_view name);

// A system for the length of a scope (tests).
class ScopedSystem {
public:
    ScopedSystem(std::string name, Phase phase, std::function<void()> tick);
    ~ScopedSystem();
    ScopedSystem(const ScopedSystem&) = delete;
    ScopedSystem& operator=(const ScopedSystem&) = delete;

private:
    std::string _name;
    bool _owned;
};

// Unscaled seconds between slow updates; refused (error line) unless > 0.
void SetSlowUpdateInterval(double seconds);
double SlowUpdateInterval();

// Runs one frame lasting `unscaledDelta` seconds; `realtimeSinceStartup` is what
// Time reports for it. The drivers call this; a frame never nests in another.
void RunFrame(float unscaledDelta, double realtimeSinceStartup);
bool InFrame();

// Asks the running real-time driver to return after the current frame (quit).
void RequestStop();
bool StopRequested();
void ClearStopRequest();

}  // namespace engine::frame
