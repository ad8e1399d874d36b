#pragma once
// The road from the first frame to the game scene's first tick: how long it took and how
// much of it the title's timed waits were (the logo videos, the loading bar's pace, its
// pauses and the final fade), so whoever tunes the start sees the road's own share. The
// title adds each timed wait as it takes it; the game scene's first tick records the road
// and logs it once.
#include <cstdint>
#include <optional>

namespace BootClock {

struct FirstTick {
    int64_t frame = 0;       // the frame count of that tick
    double seconds = 0;      // real seconds from the first frame to that frame
    double waitSeconds = 0;  // of them, the title's timed waits
};

// A timed wait of the title, in real seconds, as the title sequence takes it.
void AddTimedWait(double seconds);
double TimedWaitSeconds();

// Called on every tick of the game scene; only the first of the run counts.
void OnGameTick();
const std::optional<FirstTick>& First();

}  // namespace BootClock
