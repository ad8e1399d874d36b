#pragma once
// Internal glue of the runtime area (scene, frame, routine); not for other areas.
#include <cstdint>

namespace engine::runtime {

// Registers the world reset of the whole runtime on first use.
void EnsureRegistered();

void AdvanceClock(float unscaledDelta, double realtimeSinceStartup);
void ResetClock();

}  // namespace engine::runtime

namespace engine::scene::detail {
void RunStarts();
void RunUpdates();
void RunLateUpdates();
void ProcessDestroys();
void ProcessPendingLoad();
void ResetScenes();
}  // namespace engine::scene::detail

namespace engine::routine::detail {
void ResetRoutines();
}  // namespace engine::routine::detail
