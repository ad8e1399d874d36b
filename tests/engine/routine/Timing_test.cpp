/*
 * Each timing test starts a routine that notes the frame count at every step, runs frames of a
 * fixed length through a driver, and compares the notes with the frames worked out by hand. A
 * started routine takes its first step at once, so in a fresh world its first note is frame 0.
 * Later notes come only while the driver runs frames. The tests cover frame counts, scaled and
 * real seconds, conditions, waits on another routine and the end of a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/routine/Routine.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::Routine;
using engine::Time;
using engine::Wait;

class RoutineTiming : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

// Notes the frame of each resumption; `make` builds the wait afresh each time.
Routine Waiter(std::function<Wait()> make, std::vector<int64_t>* resumed, int times) {
    // Noted before the first wait, so a list holds one entry more than the number of waits.
    resumed->push_back(Time::frameCount());
    for (int i = 0; i < times; ++i) {
        // The callable is a by-value parameter and so lives in the coroutine's own frame: it
        // outlasts the call that started the routine, and a lambda that counts its calls keeps its
        // count from one wait to the next.
        co_await make();
        resumed->push_back(Time::frameCount());
    }
}

TEST_F(RoutineTiming, WaitsEndOnTheExpectedFrame) {
    struct Case {
        const char* name;
        float timeScale;
        std::function<Wait()> wait;
        // Each wait counts from the frame that ended the last one, with nothing carried over. At
        // scale 2 a frame adds 0.2 s, so 0.5 s ends at 0.6 s on frame 3, and the next ends at 1.2
        // s on frame 6, not at 1.0 s on frame 5.
        std::vector<int64_t> frames;  // frame of the first step, then of each resumption
    };
    // Frames last 0.1 s; the routine starts before frame 1.
    const Case cases[] = {
        {"next frame", 1, [] { return engine::NextFrame(); }, {0, 1, 2}},
        {"three frames", 1, [] { return engine::WaitFrames(3); }, {0, 3, 6}},
        {"scaled 0.5 s", 1, [] { return engine::WaitForSeconds(0.5); }, {0, 5, 10}},
        {"scaled 0.5 s at scale 2", 2, [] { return engine::WaitForSeconds(0.5); }, {0, 3, 6}},
        {"scaled 0 s still yields a frame", 1, [] { return engine::WaitForSeconds(0); }, {0, 1, 2}},
        {"real 0.5 s at scale 0", 0, [] { return engine::WaitForSecondsRealtime(0.5); }, {0, 5, 10}},
        {"real 0.5 s at scale 2", 2, [] { return engine::WaitForSecondsRealtime(0.5); }, {0, 5, 10}},
        {"until frame 4",
         1,
         [] { return engine::WaitUntil([] { return Time::frameCount() >= 4; }); },
         {0, 4, 5}},
        {"while before frame 3",
         1,
         [] { return engine::WaitWhile([] { return Time::frameCount() < 3; }); },
         {0, 3, 4}},
        {"until without a condition", 1, [] { return engine::WaitUntil(nullptr); }, {0, 1, 2}},
        {"while without a condition", 1, [] { return engine::WaitWhile(nullptr); }, {0, 1, 2}},
        {"until, moved before it is awaited",
         1,
         [] {
             Wait made = engine::WaitUntil([] { return Time::frameCount() >= 4; });
             Wait other = engine::NextFrame();
             // The assignment replaces a wait of one frame. Resuming on frame 4 instead of 1 shows
             // that the condition came along with the move.
             other = std::move(made);
             return other;
         },
         {0, 4, 5}},
        {"0.5 s, then a frame, then 0.5 s",
         1,
         [n = 0]() mutable { return n++ % 2 ? engine::NextFrame() : engine::WaitForSeconds(0.5); },
         {0, 5, 6, 11}},
    };
    for (const Case& c : cases) {
        // Every expected list starts at frame 0, so the count must start over for each row.
        engine::world::Reset();
        Time::SetTimeScale(c.timeScale);
        std::vector<int64_t> resumed;
        auto h =
            engine::StartRoutine(nullptr, Waiter(c.wait, &resumed, static_cast<int>(c.frames.size()) - 1));
        // The longest row ends on frame 11, so after 12 frames every routine should have run out.
        driver.RunFrames(12, 0.1f);
        EXPECT_EQ(resumed, c.frames) << c.name;
        EXPECT_FALSE(h.IsRunning()) << c.name;
    }
}

// Far into a run the clock's seconds are no longer exact in single precision: a wait must
// still end on the frame its end time is reached, neither a frame early nor late.
TEST_F(RoutineTiming, ASecondsWaitEndsOnTimeFarIntoARun) {
    struct Case {
        const char* name;
        float start;  // seconds run before the wait begins, then one more
        double wait;
        std::vector<int64_t> frames;  // frames of 1 s: first step, then each resumption
    };
    const Case cases[] = {
        {"an odd end, which a float rounds up", 16777216.0f, 2, {2, 4, 6}},
        {"an even end, a float as it is", 16777216.0f, 1, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        engine::world::Reset();
        driver.RunFrame(c.start);
        // This puts the clock at 16777217, which a float cannot hold because floats are 2 apart
        // from 16777216 on. A wait of 2 then ends at 16777219; rounded to a float that is
        // 16777220, a frame late. The second wait ends at 16777221, which would round down to
        // 16777220, a frame early.
        driver.RunFrame(1.0f);
        std::vector<int64_t> resumed;
        engine::StartRoutine(nullptr,
                             Waiter([w = c.wait] { return engine::WaitForSeconds(w); }, &resumed, 2));
        driver.RunFrames(6, 1.0f);
        EXPECT_EQ(resumed, c.frames) << c.name;
    }
}

TEST_F(RoutineTiming, ScaledWaitHoldsWhileTimeIsStopped) {
    std::vector<int64_t> resumed;
    Time::SetTimeScale(0);
    engine::StartRoutine(nullptr, Waiter([] { return engine::WaitForSeconds(0.2); }, &resumed, 1));
    driver.RunFrames(50, 0.1f);
    // Only the first step has run: 50 frames at scale 0 add nothing to the scaled clock.
    EXPECT_EQ(resumed.size(), 1u);
    Time::SetTimeScale(1);
    driver.RunFrames(2, 0.1f);
    // The wait still needs its full 0.2 s, which is two more frames after the 50 that stood still.
    EXPECT_EQ(resumed, (std::vector<int64_t>{0, 52}));
}

Routine Child(std::vector<std::string>* log, int frames) {
    log->push_back("child start");
    co_await engine::WaitFrames(frames);
    log->push_back("child end " + std::to_string(Time::frameCount()));
}

Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    co_await Child(log, 2);  // starts at once, same owner and segment
    log->push_back("parent after child " + std::to_string(Time::frameCount()));
    auto other = engine::StartRoutine(nullptr, Child(log, 3));
    // The child began on frame 2, inside the start call, and waits three frames. The parent goes
    // on in the very frame the child ends, so both note frame 5.
    co_await other;
    log->push_back("parent after handle " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTiming, AwaitingAnotherRoutineResumesOnceItHasEnded) {
    std::vector<std::string> log;
    engine::StartRoutine(nullptr, Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    driver.RunFrames(8);
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent start", "child start", "child end 2", "parent after child 2",
                                        "child start", "child end 5", "parent after handle 5"}));
    EXPECT_EQ(engine::routine::RunningCount(), 0u);
}

Routine EndOfFrameTwice(std::vector<int64_t>* frames) {
    co_await engine::EndOfFrame();
    frames->push_back(Time::frameCount());
    // Asked for during the end of frame 1, this must wait for frame 2 and not resume in the same
    // pass.
    co_await engine::EndOfFrame();
    frames->push_back(Time::frameCount());
}

TEST_F(RoutineTiming, EndOfFrameResumesAtTheEndOfTheCurrentFrameThenTheNext) {
    std::vector<int64_t> frames;
    // Started between frames: the end of the coming frame.
    engine::StartRoutine(nullptr, EndOfFrameTwice(&frames));
    driver.RunFrames(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

}  // namespace
