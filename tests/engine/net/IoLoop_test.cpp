// The devserver's event loop: repeated calls end when their timer goes, even from its own call.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/net/Streams.h"

namespace {

using namespace std::chrono_literals;

TEST(IoLoopTest, ARepeatingTimerCallsUntilItIsDestroyed) {
    engine::net::IoLoop loop;
    int ticks = 0, never = 0;
    std::unique_ptr<engine::net::RepeatingTimer> timer, gone;
    timer = loop.Every(1ms, [&] {
        if (++ticks == 3) timer.reset();
    });
    gone = loop.Every(1h, [&] { ++never; });
    gone.reset();
    // Run returns once nothing is left to do: both timers are gone.
    loop.Run();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(never, 0);
}

}  // namespace
