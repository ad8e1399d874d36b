#pragma once
// The clock of the frame loop. Only the frame drivers move it: a test-driven
// frame never reads the real clock, so time in tests is exact and repeatable.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled duration of the current frame (unscaled delta × time scale).
    static float deltaTime();
    // Duration of the current frame, regardless of the time scale.
    static float unscaledDeltaTime();
    static float timeScale();
    // 0 stops scaled time; negative or non-finite scales are refused with an error line.
    static void SetTimeScale(float scale);
    // Scaled seconds since the start of the first frame.
    static double time();
    // Unscaled seconds since the start of the first frame.
    static double unscaledTime();
    // Seconds since start-up as the frame driver reported it at the start of this frame.
    static double realtimeSinceStartup();
    // Frames begun so far (1 inside the first frame).
    static int64_t frameCount();
};

}  // namespace engine
