#pragma once
// Drives frames with a chosen delta; real time advances by the same delta, so
// scaled and real waits are both exact in tests.
#include <cstdint>

namespace engine::frame {

class TestDriver {
public:
    static constexpr float kDefaultDelta = 1.0f / 60.0f;

    void RunFrame(float delta = kDefaultDelta) { RunFrames(1, delta); }
    void RunFrames(int64_t count, float delta = kDefaultDelta);
    // Runs frames until `seconds` of unscaled time have passed (at least one frame
    // when seconds > 0); returns how many ran.
    int64_t RunFor(double seconds, float delta = kDefaultDelta);
};

}  // namespace engine::frame
