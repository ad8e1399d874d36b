/*
 * Checks how a sequence places tweens, intervals and callbacks on one timeline and plays them
 * through loops, kills and dead targets. Tweens made by Track and callbacks made by Note append to
 * a shared event list, which gives the firing order, while the floats a, b and c show how far each
 * tween got. Track's tweens are linear, so an expected value is simply the target times the
 * fraction of the duration that has passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame/TestDriver.h"
#include "engine/tween/Tween.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::frame::TestDriver;
using namespace engine::tween;

class SequenceTest : public testing_support::CleanWorld {
protected:
    // Keeps a reference to v for the tween's whole life, so v must outlive it; the tests pass the
    // fixture's own floats.
    Tween Track(float& v, float to, float duration, const std::string& name) {
        return To([&v] { return v; }, [&v](float x) { v = x; }, to, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { events.push_back(name + " start"); })
            .OnComplete([this, name] { events.push_back(name + " done"); });
    }
    std::function<void()> Note(const std::string& name) {
        return [this, name] { events.push_back(name); };
    }

    TestDriver driver;
    std::vector<std::string> events;
    float a = 0.0f, b = 0.0f, c = 0.0f;
};

// The same order whether a frame crosses one item or the whole timeline.
TEST_F(SequenceTest, FiresItemsInTimelineOrderAtAnyFrameLength) {
    // On the timeline a and b run from 0 to 0.5, "mid" falls at 0.5, c runs from 0.5 to 1.0,
    // "late" falls at 1.1 and "last" at 1.25. Items that share a moment fire in the order they
    // were added.
    const std::vector<std::string> expected = {"first",  "a start", "b start",      "a done",
                                               "b done", "mid",     "c start",      "c done",
                                               "late",   "last",    "sequence done"};
    // The lengths cross at most a few items, several items, and the whole timeline in one frame.
    for (float delta : {1.0f / 60.0f, 0.3f, 10.0f}) {
        SCOPED_TRACE(delta);
        events.clear();
        a = b = c = 0.0f;
        Sequence s = NewSequence();
        s.AppendCallback(Note("first"))
            .Append(Track(a, 1.0f, 0.5f, "a"))
            .Join(Track(b, 2.0f, 0.5f, "b"))
            .AppendCallback(Note("mid"))
            .Append(Track(c, 3.0f, 0.5f, "c"))
            .AppendInterval(0.25f)
            .InsertCallback(1.1f, Note("late"))
            .AppendCallback(Note("last"))
            .OnComplete(Note("sequence done"));
        // 0.5 for a, 0.5 for c and a 0.25 interval. The joined b starts with a and adds nothing,
        // and the inserted callback lies inside the interval.
        EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
        driver.RunFor(2.0, delta);
        EXPECT_EQ(events, expected);
        EXPECT_FLOAT_EQ(a, 1.0f);
        EXPECT_FLOAT_EQ(b, 2.0f);
        EXPECT_FLOAT_EQ(c, 3.0f);
    }
}

TEST_F(SequenceTest, JoinedTweensRunTogetherAndAppendedOnesAfter) {
    NewSequence()
        .Append(Track(a, 1.0f, 1.0f, "a"))
        .Join(Track(b, 1.0f, 0.5f, "b"))
        .Append(Track(c, 1.0f, 1.0f, "c"));
    // Steps of 0.125 are exact in binary, so the times add up without rounding. After 0.25 s a is
    // a quarter done and b, half as long, is halfway; at 1.5 s c has run for 0.5 s.
    driver.RunFor(0.25, 0.125f);
    EXPECT_NEAR(a, 0.25f, 1e-4f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    driver.RunFor(1.25, 0.125f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, YoyoLoopsPlayBackAndFireCallbacksOnEachCrossing) {
    NewSequence()
        .Append(Track(a, 1.0f, 1.0f, "a"))
        .InsertCallback(0.5f, Note("half"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Note("sequence done"));
    // 1.5 s is half a second into the backward pass, so a is back at 0.5. The callback fires in
    // both directions, but the tween's own start and completion are reported once.
    driver.RunFor(1.5, 0.125f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    driver.RunFor(1.0, 0.125f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a start", "half", "a done", "half", "sequence done"}));
}

TEST_F(SequenceTest, RestartLoopsRewindTheirTweens) {
    NewSequence().Append(Track(a, 1.0f, 1.0f, "a")).AppendCallback(Note("end")).SetLoops(3);
    driver.RunFor(1.25, 0.125f);
    // 1.25 s is a quarter into the second loop, so a has been rewound from 1 and is climbing
    // again.
    EXPECT_NEAR(a, 0.25f, 1e-4f);
    driver.RunFor(10.0, 0.125f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "a start"), 1);  // the start value is read once
}

TEST_F(SequenceTest, KillWithoutCompletingStopsEveryItem) {
    Sequence s = NewSequence();
    s.Append(Track(a, 1.0f, 1.0f, "a")).AppendCallback(Note("end")).OnComplete(Note("sequence done"));
    driver.RunFor(0.5, 0.125f);
    s.Kill();
    driver.RunFor(2.0, 0.125f);
    EXPECT_EQ(events, (std::vector<std::string>{"a start"}));
    EXPECT_NEAR(a, 0.5f, 1e-4f);

    events.clear();
    Sequence t = NewSequence();
    t.Append(Track(b, 1.0f, 1.0f, "b")).AppendCallback(Note("end")).OnComplete(Note("sequence done"));
    // No frame has run yet, so completing must play the whole timeline here: b starts, finishes,
    // and the callbacks follow in order. The plain Kill above fires nothing more and leaves a
    // where it was.
    t.Kill(true);
    EXPECT_EQ(events, (std::vector<std::string>{"b start", "b done", "end", "sequence done"}));
    EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST_F(SequenceTest, RefusesItemsItCannotTake) {
    Sequence s = NewSequence();
    Tween inner = Track(a, 1.0f, 1.0f, "a");
    s.Append(inner);
    NewSequence().Append(inner);  // already in a sequence
    s.Append(Tween{});            // empty handle
    inner.Kill();                 // driven by its sequence only
    EXPECT_TRUE(inner.IsActive());
    EXPECT_EQ(Main().ActiveCount(), 2);
    // This frame starts the sequence, which is what makes the next Append too late.
    driver.RunFrame();
    s.Append(Track(b, 1.0f, 1.0f, "b"));  // started already
    // One warning for each refusal: the second Append of inner, the empty handle, the direct Kill
    // and the late Append.
    EXPECT_EQ(Log().Count(engine::log::Level::Warning), 4u);
    driver.RunFor(3.0, 0.125f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);  // a refused tween stays a tween of its own
}

TEST_F(SequenceTest, ADeadItemTargetIsLeftAloneWhileTheSequenceGoesOn) {
    bool alive = true;
    int writes = 0;
    NewSequence()
        .Append(To([&] { return a; }, [&](float v) { a = v, ++writes; }, 1.0f, 1.0f)
                    .SetTarget(&a, [&] { return alive; }))
        .Append(Track(b, 1.0f, 1.0f, "b"));
    driver.RunFor(0.5, 0.125f);
    alive = false;
    // No frame runs between the target's end and this reading, so a single further write would
    // show. The sequence still spends the dead item's time and reaches b.
    int before = writes;
    driver.RunFor(2.0, 0.125f);
    EXPECT_EQ(writes, before);
    EXPECT_FLOAT_EQ(b, 1.0f);
}

}  // namespace
