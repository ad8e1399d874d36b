#include "engine/frame/TestDriver.h"

#include "engine/frame/Frame.h"
#include "engine/frame/Time.h"

namespace engine::frame {

void TestDriver::RunFrames(int64_t count, float delta) {
    for (int64_t i = 0; i < count; ++i) frame::RunFrame(delta, Time::realtimeSinceStartup() + delta);
}

int64_t TestDriver::RunFor(double seconds, float delta) {
    if (!(delta > 0) || !(seconds > 0)) return 0;
    int64_t frames = 0;
    double elapsed = 0;
    // The slack stops float deltas that sum just short of the goal from adding a frame.
    while (elapsed + 1e-6 < seconds) {
        frame::RunFrame(delta, Time::realtimeSinceStartup() + delta);
        elapsed += delta;
        ++frames;
    }
    return frames;
}

}  // namespace engine::frame
