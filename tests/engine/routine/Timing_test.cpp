#include <gtest/gtest.h>

#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::Routine;

class RoutineTiming : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

Routine Steps(int* steps, double seconds) {
    ++*steps;
    co_await engine::WaitForSeconds(seconds);
    ++*steps;
}

TEST_F(RoutineTiming, FirstStepRunsInsideStartAndAScaledWaitEndsOnTime) {
    int steps = 0;
    auto h = engine::StartRoutine(nullptr, Steps(&steps, 1.0));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(h.IsRunning());
    driver.RunFrames(9, 0.1f);
    EXPECT_EQ(steps, 1);
    driver.RunFrame(0.1f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(h.IsRunning());
}

}  // namespace
