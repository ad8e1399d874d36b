/*
 * Runs the engine's frame loop one frame at a time and checks its clock, the order of work inside
 * a frame, slow updates, named systems and both drivers. Component hooks, routines and phase
 * callbacks append labels to one list in the fixture, which is then compared with the expected
 * sequence. TestDriver advances time by the delta it is given, so totals can be checked as
 * numbers; the test of RealTimeDriver checks frame counts and only that real time has moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/frame/RealTimeDriver.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::Time;
using engine::frame::Phase;
using engine::frame::ScopedSystem;

// Points to the running fixture's list and is null between tests, so Hooks and the routines below
// may only run inside a Frame test.
std::vector<std::string>* g_order = nullptr;

class Hooks : public engine::Component {
protected:
    void Start() override { g_order->push_back("Start"); }
    void Update() override { g_order->push_back("Update"); }
    void LateUpdate() override { g_order->push_back("LateUpdate"); }
};

// The label is taken by value so that the coroutine owns a copy; a reference to the caller's
// temporary would dangle after the first suspension. It waits before recording, so starting the
// routine adds nothing to the list.
engine::Routine Tick(std::string label) {
    for (;;) {
        co_await engine::NextFrame();
        g_order->push_back(label);
    }
}

engine::Routine AtEnd() {
    for (;;) {
        co_await engine::EndOfFrame();
        g_order->push_back("EndOfFrame routine");
    }
}

class Frame : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        g_order = &order;
    }
    void TearDown() override {
        // The base goes first, while g_order is still set, so anything that runs during its
        // teardown can still record.
        CleanWorld::TearDown();
        g_order = nullptr;
    }
    std::vector<std::string> order;
    engine::frame::TestDriver driver;
};

TEST_F(Frame, ClockFollowsTimeScaleWhileRealTimeDoesNot) {
    struct Step {
        float scale;
        float delta;
        double time, unscaled;
    };
    // Running totals after each frame.
    const Step steps[] = {
        {1, 0.5f, 0.5, 0.5}, {0, 0.5f, 0.5, 1.0}, {2, 0.25f, 1.0, 1.25}, {1, 0.25f, 1.25, 1.5}};
    int64_t frame = 0;
    for (const Step& s : steps) {
        Time::SetTimeScale(s.scale);
        driver.RunFrame(s.delta);
        ++frame;
        EXPECT_FLOAT_EQ(Time::deltaTime(), s.delta * s.scale) << "frame " << frame;
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), s.delta);
        EXPECT_DOUBLE_EQ(Time::time(), s.time);
        EXPECT_DOUBLE_EQ(Time::unscaledTime(), s.unscaled);
        EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), s.unscaled);
        EXPECT_EQ(Time::frameCount(), frame);
    }
    // A negative scale is refused with an error, and the 1 set by the last step stays.
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "time scale"));

    engine::world::Reset();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_DOUBLE_EQ(Time::time(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(Frame, PartsOfAFrameRunInTheDocumentedOrder) {
    auto* obj = engine::SceneObject::Create("obj");
    obj->AddComponent<Hooks>();
    engine::StartRoutine(nullptr, Tick("Update routine"));
    engine::StartRoutine(nullptr, Tick("Slow routine"), {.segment = engine::Segment::SlowUpdate});
    engine::StartRoutine(nullptr, Tick("Late routine"), {.segment = engine::Segment::LateUpdate});
    engine::StartRoutine(nullptr, AtEnd());
    std::vector<std::unique_ptr<ScopedSystem>> systems;
    // Systems are registered in the reverse of their running order, so the expected sequence can
    // only come from the phases.
    for (Phase p : {Phase::EndOfFrame, Phase::AfterLateUpdate, Phase::SlowUpdate, Phase::AfterUpdate,
                    Phase::BeforeUpdate}) {
        const std::string name = engine::frame::PhaseName(p);
        // The name is captured by value because the callback runs long after this loop pass has
        // ended.
        systems.push_back(
            std::make_unique<ScopedSystem>("test." + name, p, [this, name] { order.push_back(name); }));
    }
    // One frame of 0.1 s must make the slow update fall due; at the default interval of 0.25 it
    // would not run in this frame.
    engine::frame::SetSlowUpdateInterval(0.1);
    driver.RunFrame(0.1f);
    // Start and the first Update share a frame. The SlowUpdate system runs before the slow
    // routine, whereas the EndOfFrame system runs after the routine waiting for the end of the
    // frame.
    EXPECT_EQ(order,
              (std::vector<std::string>{"BeforeUpdate", "Start", "Update", "Update routine", "AfterUpdate",
                                        "SlowUpdate", "Slow routine", "LateUpdate", "Late routine",
                                        "AfterLateUpdate", "EndOfFrame routine", "EndOfFrame"}));
}

TEST_F(Frame, SlowUpdateRunsOnItsUnscaledInterval) {
    int slow = 0;
    ScopedSystem counter("test.slow", Phase::SlowUpdate, [&] { ++slow; });
    EXPECT_DOUBLE_EQ(engine::frame::SlowUpdateInterval(), 0.25);
    Time::SetTimeScale(0);  // slow updates keep going while the game is paused
    // Sixty frames make one unscaled second, and 1 / 0.25 gives four runs.
    driver.RunFrames(60, 1.0f / 60);
    EXPECT_EQ(slow, 4);

    engine::frame::SetSlowUpdateInterval(0.5);
    slow = 0;
    driver.RunFor(2.0, 0.1f);
    EXPECT_EQ(slow, 4);

    // An interval of zero is refused with an error and the previous 0.5 is kept.
    engine::frame::SetSlowUpdateInterval(0);
    EXPECT_DOUBLE_EQ(engine::frame::SlowUpdateInterval(), 0.5);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "slow-update interval"));
}

TEST_F(Frame, SystemsRegisterOnceByNameAndMayLeaveDuringTheirPhase) {
    int a = 0, b = 0;
    {
        // The first system removes "test.b" before its turn in the same phase, so b stays 0 from
        // the very first frame.
        ScopedSystem first("test.a", Phase::AfterUpdate, [&] {
            ++a;
            engine::frame::UnregisterSystem("test.b");
        });
        // The name is taken, so this callback is not registered; if it ran, a would end far above
        // 2.
        ScopedSystem duplicate("test.a", Phase::AfterUpdate, [&] { a += 100; });
        ScopedSystem second("test.b", Phase::AfterUpdate, [&] { ++b; });
        driver.RunFrames(2);
        EXPECT_TRUE(engine::frame::HasSystem("test.a"));
    }
    EXPECT_FALSE(engine::frame::HasSystem("test.a"));  // the duplicate did not own the name
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
}

TEST_F(Frame, RunForRunsWholeFramesToTheGoal) {
    EXPECT_EQ(driver.RunFor(1.0, 0.1f), 10);
    // A goal shorter than a frame still takes one whole frame, while a goal of zero takes none.
    EXPECT_EQ(driver.RunFor(0.05, 0.1f), 1);
    EXPECT_EQ(driver.RunFor(0, 0.1f), 0);
    EXPECT_EQ(Time::frameCount(), 11);
}

TEST_F(Frame, RealTimeDriverStopsAtItsLimitOrOnRequest) {
    engine::frame::RealTimeDriver fast(1000);
    EXPECT_EQ(fast.Run({.frames = 5}), 5);
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_GT(Time::realtimeSinceStartup(), 0);

    ScopedSystem quit("test.quit", Phase::EndOfFrame, [] {
        if (Time::frameCount() == 7) engine::frame::RequestStop();
    });
    // Without a frame limit only the stop request ends the run. The count continues from 5, so
    // frames 6 and 7 make two.
    EXPECT_EQ(fast.Run({}), 2);

    // A rate of zero is not accepted, and the driver keeps 1000.
    fast.SetTargetFrameRate(0);
    EXPECT_EQ(fast.targetFrameRate(), 1000);
}

}  // namespace
