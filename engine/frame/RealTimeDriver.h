#pragma once
// Runs frames against the real clock at a target frame rate, sleeping between
// them. Delta is the measured duration of the previous frame.
#include <cstdint>
#include <functional>

namespace engine::frame {

class RealTimeDriver {
public:
    explicit RealTimeDriver(int32_t targetFrameRate = 60);

    // Values below 1 are refused with an error line.
    void SetTargetFrameRate(int32_t fps);
    int32_t targetFrameRate() const { return _fps; }

    struct Limits {
        int64_t frames = -1;  // < 0: no limit
        double seconds = -1;  // < 0: no limit
    };
    // Runs until a limit is reached or RequestStop; returns the frames run.
    int64_t Run(Limits limits);
    // Run returns after the current frame once frame::RequestStop was called;
    // Run clears the request when it starts.

private:
    int32_t _fps;
};

}  // namespace engine::frame
