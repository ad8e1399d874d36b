#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/tween/Tween.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::Time;
using engine::frame::TestDriver;
using namespace engine::tween;

class TweenTest : public testing_support::CleanWorld {
protected:
    // A float tweened from its current value; counts the writes.
    Tween FloatTo(float to, float duration) {
        return To([this] { return value; }, [this](float v) { value = v, ++writes; }, to, duration);
    }

    TestDriver driver;
    float value = 0.0f;
    int writes = 0;
};

TEST_F(TweenTest, ReachesTargetAndCompletesOnce) {
    int completes = 0;
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    driver.RunFor(0.5, 0.1f);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    driver.RunFor(2.0, 0.1f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Main().ActiveCount(), 0);
}

// Every way of stopping a tween, with and without completing it.
TEST_F(TweenTest, KillCallsCompleteOnlyWhenAskedTo) {
    enum class How { Handle, Target, All };
    struct Case {
        How how;
        bool complete;
    };
    const Case cases[] = {{How::Handle, false}, {How::Handle, true}, {How::Target, false},
                          {How::Target, true},  {How::All, false},   {How::All, true}};
    int key = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "how " << static_cast<int>(c.how) << " complete " << c.complete);
        value = 0.0f;
        int completes = 0;
        Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetTarget(&key).OnComplete([&] { ++completes; });
        driver.RunFor(0.5, 0.1f);
        float mid = value;
        switch (c.how) {
            case How::Handle:
                t.Kill(c.complete);
                break;
            case How::Target:
                EXPECT_EQ(Kill(&key, c.complete), 1);
                break;
            case How::All:
                EXPECT_EQ(KillAll(c.complete), 1);
                break;
        }
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(IsTweening(&key));
        driver.RunFor(1.0, 0.1f);
        EXPECT_EQ(completes, c.complete ? 1 : 0);
        EXPECT_FLOAT_EQ(value, c.complete ? 10.0f : mid);
    }
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsAndNewTweensAlone) {
    int a = 0, b = 0;
    float other = 0.0f;
    To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetTarget(&b);
    // A completion that starts the next tween on the same target keeps it.
    FloatTo(1.0f, 1.0f).SetTarget(&a).OnComplete([&] { FloatTo(2.0f, 1.0f).SetTarget(&a); });
    EXPECT_TRUE(IsTweening(&a));
    EXPECT_EQ(Kill(&a, true), 1);
    EXPECT_TRUE(IsTweening(&a));
    EXPECT_TRUE(IsTweening(&b));
    driver.RunFor(2.0, 0.1f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_FLOAT_EQ(other, 1.0f);
}

// 10,000 tweens, each on its own target, with staggered durations and delays: killing a
// third of them on one frame (by target and by handle, thousands, so the engine tidies its
// lists and reuses slots for the tweens started next) and completing one leaves every other
// tween writing the same values in the same order, and completing in the same order, as a
// run without the kills.
TEST_F(TweenTest, KillingSomeOfManyLeavesTheOthersOrderAndTimingUnchanged) {
    constexpr int kCount = 10'000;
    constexpr int kKillFrame = 3;
    constexpr int kLater = 100;  // started after the kills
    struct Event {
        int frame;
        int index;
        float value;  // a write; NaN for a completion
        bool operator==(const Event& o) const {
            return frame == o.frame && index == o.index &&
                   (value == o.value || (std::isnan(value) && std::isnan(o.value)));
        }
    };
    auto killedAt = [](int i) { return i == 1 || (i >= 5 && i < kCount && (i - 5) % 3 == 0); };
    auto run = [&](bool kill) {
        Main().Reset();
        int frame = 0;
        std::vector<float> values(kCount + kLater, 0.0f);
        std::vector<int> keys(kCount + kLater);
        std::vector<Event> events;
        std::vector<Tween> handles;
        auto add = [&](int i) {
            float* v = &values[static_cast<size_t>(i)];
            return To([v] { return *v; },
                      [&, v, i](float x) {
                          *v = x, events.push_back({frame, i, x});
                      },
                      1.0f + static_cast<float>(i % 7), 0.2f + 0.01f * static_cast<float>(i % 50))
                .SetEase(Ease::Linear)
                .SetDelay(0.05f * static_cast<float>(i % 3))
                .SetTarget(&keys[static_cast<size_t>(i)])
                .OnComplete([&, i] {
                    events.push_back({frame, i, std::nanf("")});
                });
        };
        for (int i = 0; i < kCount; ++i) handles.push_back(add(i));
        for (frame = 0; frame < 60; ++frame) {
            if (kill && frame == kKillFrame) {
                for (int i = 5; i < kCount; i += 3) {
                    if (i % 2)
                        EXPECT_EQ(Kill(&keys[static_cast<size_t>(i)]), 1);
                    else
                        handles[static_cast<size_t>(i)].Kill();
                    EXPECT_FALSE(IsTweening(&keys[static_cast<size_t>(i)]));
                }
                EXPECT_EQ(Kill(&keys[1], true), 1);
                EXPECT_FLOAT_EQ(values[1], 2.0f);  // at its end at once
            }
            // New tweens after the kills take released slots and run after the older ones.
            if (frame == kKillFrame + 1)
                for (int i = 0; i < kLater; ++i) add(kCount + i);
            driver.RunFrame(0.02f);
        }
        return events;
    };
    const std::vector<Event> plain = run(false);
    const std::vector<Event> killed = run(true);
    ASSERT_GT(plain.size(), static_cast<size_t>(kCount));
    std::vector<Event> expected;
    for (const Event& e : plain)
        if (e.frame < kKillFrame || !killedAt(e.index)) expected.push_back(e);
    std::vector<Event> got;
    for (const Event& e : killed)
        if (e.frame < kKillFrame || e.index != 1) got.push_back(e);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    const auto ones = std::count_if(killed.begin(), killed.end(),
                                    [&](const Event& e) { return e.index == 1 && e.frame == kKillFrame; });
    EXPECT_EQ(ones, 2);  // the write at its end and its completion, in the kill
    EXPECT_EQ(Main().ActiveCount(), 0);
}

// A kill by target completes that target's tweens oldest first, also when a target was set
// on an older tween after a newer one, and leaves the tweens they start alone.
TEST_F(TweenTest, KillByTargetCompletesOldestFirst) {
    int key = 0, other = 0;
    std::vector<int> order;
    auto tweenNo = [&](int n) { return FloatTo(1.0f, 1.0f).OnComplete([&, n] { order.push_back(n); }); };
    Tween first = tweenNo(1);
    tweenNo(2).SetTarget(&key);
    tweenNo(3).SetTarget(&other);
    tweenNo(4).SetTarget(&key).OnComplete([&] {
        order.push_back(4);
        tweenNo(6).SetTarget(&key);
    });
    first.SetTarget(&key);  // the oldest, targeted last
    Tween moved = tweenNo(5).SetTarget(&other);
    moved.SetTarget(&key);
    EXPECT_EQ(Kill(&key, true), 4);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_TRUE(IsTweening(&key));  // the one a completion started
    EXPECT_TRUE(IsTweening(&other));
    EXPECT_EQ(Kill(&other), 1);
    EXPECT_EQ(Kill(&key), 1);
    EXPECT_FALSE(IsTweening(&key));
}

// The closures a tween holds, small (kept in place) or large (on the heap), run and are
// released once the tween is gone, whether it completed or was killed.
TEST_F(TweenTest, ClosuresRunAndAreReleasedWithTheirTween) {
    auto token = std::make_shared<int>(0);
    std::array<int, 64> big{};
    big[63] = 7;
    int updates = 0, sum = 0;
    FloatTo(1.0f, 0.2f).OnUpdate([token, &updates] { ++updates, ++*token; }).OnComplete([token, big, &sum] {
        sum = big[63] + *token;
    });
    Tween killed = FloatTo(1.0f, 5.0f).OnUpdate([token, big] { (void)big; });
    const std::function<void()> wrapped = [token] {};  // a std::function is taken as it is
    FloatTo(1.0f, 5.0f).SetTarget(&big, [token] { return true; }).OnStart(wrapped);
    EXPECT_EQ(token.use_count(), 7);
    driver.RunFor(0.3, 0.1f);
    EXPECT_GT(updates, 0);
    EXPECT_EQ(sum, 7 + updates);
    killed.Kill();
    EXPECT_EQ(Kill(&big), 1);
    driver.RunFrame(0.1f);
    EXPECT_EQ(token.use_count(), 2);  // here and in `wrapped`
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    float scaled = 0.0f;
    int scaledStarts = 0;
    Time::SetTimeScale(0.0f);
    FloatTo(1.0f, 1.0f).SetUpdate(true);
    To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).OnStart([&] { ++scaledStarts; });
    int calls = 0;
    DelayedCall(
        0.5f, [&] { ++calls; }, true);
    DelayedCall(
        0.5f, [&] { ++calls; }, false);
    driver.RunFor(1.5, 0.1f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    Time::SetTimeScale(2.0f);
    driver.RunFor(0.6, 0.1f);
    EXPECT_FLOAT_EQ(scaled, 1.0f);
    EXPECT_EQ(scaledStarts, 1);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, LoopsRestartOrReturnWithYoyo) {
    struct Case {
        LoopType type;
        int loops;
        float midSecondLoop;
        float end;
    };
    // Linear 0 → 1 over 1 s: halfway through loop two a restart is at 0.5 rising, a yoyo at 0.5 falling.
    const Case cases[] = {
        {LoopType::Restart, 2, 0.5f, 1.0f}, {LoopType::Yoyo, 2, 0.5f, 0.0f}, {LoopType::Yoyo, 3, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " yoyo " << (c.type == LoopType::Yoyo));
        value = 0.0f;
        int completes = 0;
        Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completes;
        });
        EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
        driver.RunFor(1.0, 0.125f);
        EXPECT_FLOAT_EQ(value, 1.0f);
        driver.RunFor(0.25, 0.125f);
        float quarter = value;
        driver.RunFor(0.25, 0.125f);
        EXPECT_NEAR(value, c.midSecondLoop, 1e-4f);
        EXPECT_EQ(quarter < value, c.type == LoopType::Restart);
        driver.RunFor(c.loops, 0.125f);
        EXPECT_FLOAT_EQ(value, c.end);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsSwingingUntilKilled) {
    Tween t = FloatTo(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    EXPECT_FLOAT_EQ(t.Duration(), -1.0f);
    driver.RunFor(10.0, 0.125f);  // 20 loops: back at the start
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    driver.RunFor(0.25, 0.125f);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    t.Kill(true);  // completes the loop it is in
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
    std::vector<std::string> events;
    FloatTo(10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([&] { events.push_back("start " + std::to_string(static_cast<int>(value))); })
        .OnComplete([&] { events.push_back("complete"); });
    driver.RunFor(0.3, 0.1f);
    EXPECT_EQ(writes, 0);
    value = 4.0f;  // changed while the tween waits
    driver.RunFor(0.7, 0.1f);
    EXPECT_NEAR(value, 4.0f + 6.0f * 0.5f, 1e-3f);
    driver.RunFor(1.0, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"start 4", "complete"}));
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstFrameEvenWhenLooping) {
    int completes = 0;
    FloatTo(3.0f, 0.0f).SetLoops(-1).OnComplete([&] { ++completes; });
    driver.RunFrame();
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DeadTargetStopsTheTweenWithoutTouchingIt) {
    bool alive = true;
    int completes = 0, updates = 0;
    int key = 0;
    FloatTo(1.0f, 1.0f).SetTarget(&key, [&] { return alive; }).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completes;
    });
    driver.RunFor(0.3, 0.1f);
    int writesBefore = writes, updatesBefore = updates;
    alive = false;
    driver.RunFor(2.0, 0.1f);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(IsTweening(&key));
    // Completing a tween of a dead target does not write either.
    alive = true;
    Tween t = FloatTo(5.0f, 1.0f).SetTarget(&key, [&] { return alive; }).OnComplete([&] { ++completes; });
    alive = false;
    t.Kill(true);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillFromInsideItsOwnCallbackIsSafe) {
    int completes = 0;
    Tween t;
    t = FloatTo(1.0f, 1.0f).OnUpdate([&] { t.Kill(); }).OnComplete([&] { ++completes; });
    Tween other = FloatTo(1.0f, 1.0f).OnUpdate([&] { KillAll(true); });
    driver.RunFor(1.0, 0.1f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(Main().ActiveCount(), 0);
}

TEST_F(TweenTest, AThrowingCallbackEndsOnlyItsTween) {
    float other = 0.0f;
    FloatTo(1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    driver.RunFor(1.5, 0.1f);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Exception, "boom"));
    EXPECT_LT(value, 0.5f);
    EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(TweenTest, StaleHandlesDoNothingAfterTheirSlotIsReused) {
    Tween first = FloatTo(1.0f, 0.1f);
    driver.RunFor(0.2, 0.1f);
    EXPECT_FALSE(first.IsActive());
    float other = 0.0f;
    Tween second = To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    first.Kill();
    first.SetLoops(5).SetDelay(3.0f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(second.Duration(), 1.0f);
    driver.RunFor(1.1, 0.1f);
    EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(TweenTest, AReusedSlotKeepsNothingOfItsLastTween) {
    int oldCalls = 0;
    bool oldTargetAlive = true;
    int key = 0;
    FloatTo(1.0f, 0.1f)
        .SetTarget(&key, [&] { return oldTargetAlive; })
        .OnUpdate([&] { ++oldCalls; })
        .OnComplete([&] { ++oldCalls; });
    driver.RunFor(0.3, 0.1f);  // done, and its slot free again
    const int before = oldCalls;
    oldTargetAlive = false;  // the old check would stop whatever it still guarded
    // The next tweens take the freed slot: a bare one, and one whose callbacks were set to none.
    float bare = 0.0f, cleared = 0.0f;
    int clearedCalls = 0;
    To([&] { return bare; }, [&](float v) { bare = v; }, 1.0f, 0.3f);
    To([&] { return cleared; }, [&](float v) { cleared = v; }, 1.0f, 0.3f)
        .SetTarget(&key, [&] { return ++clearedCalls > 0; })
        .SetTarget(&key)
        .OnUpdate([&] { ++clearedCalls; })
        .OnUpdate(nullptr)
        .OnComplete([&] { ++clearedCalls; })
        .OnComplete(nullptr);
    driver.RunFor(0.5, 0.1f);
    EXPECT_EQ(oldCalls, before);
    EXPECT_FLOAT_EQ(bare, 1.0f);
    EXPECT_FLOAT_EQ(cleared, 1.0f);
    EXPECT_EQ(clearedCalls, 0);
}

TEST_F(TweenTest, LightEngineRefusesPastItsLimit) {
    Light().SetLimit(2);
    float a = 0.0f;
    auto make = [&] { return Light().To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f); };
    EXPECT_TRUE(make().IsActive());
    EXPECT_TRUE(make().IsActive());
    Tween refused = make();
    EXPECT_FALSE(refused.IsActive());
    refused.SetDelay(1.0f).OnComplete([] {});  // harmless on an empty handle
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "limit of 2"));
    EXPECT_EQ(Main().ActiveCount(), 0);
    driver.RunFor(1.1, 0.1f);  // the light engine runs with the frame too
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_TRUE(make().IsActive());
}

TEST_F(TweenTest, PunchShakeAndJumpEndWhereTheyShould) {
    struct P2 {
        float x = 0, y = 0;
    };
    float punched = 2.0f, maxPunch = 2.0f, minPunch = 2.0f;
    Main().Punch([&] { return punched; },
                 [&](float v) {
                     punched = v;
                     maxPunch = std::max(maxPunch, v);
                     minPunch = std::min(minPunch, v);
                 },
                 1.0f, 0.5f, 10, 0.5f);
    float shaken = 5.0f, maxShake = 0.0f;
    Main().Shake([&] { return shaken; },
                 [&](float v) {
                     shaken = v;
                     maxShake = std::max(maxShake, std::abs(v - 5.0f));
                 },
                 0.2f, 0.1f, 15, 90.0f, false);
    driver.RunFor(1.0, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(punched, 2.0f);
    EXPECT_GT(maxPunch, 2.5f);
    EXPECT_LT(minPunch, 2.0f);         // swings back past the start,
    EXPECT_GT(minPunch, 2.0f - 0.6f);  // by at most elasticity × punch
    EXPECT_FLOAT_EQ(shaken, 5.0f);
    EXPECT_GT(maxShake, 0.01f);
    EXPECT_LE(maxShake, 0.1f + 1e-5f);
}

}  // namespace

namespace engine::tween {
template <>
struct ValueTraits<std::pair<float, float>> {
    static constexpr int kCount = 2;
    static void Write(const std::pair<float, float>& v, float* out) { out[0] = v.first, out[1] = v.second; }
    static std::pair<float, float> Read(const float* in) { return {in[0], in[1]}; }
};
}  // namespace engine::tween

namespace {

TEST_F(TweenTest, JumpHopsAlongYAndLandsOnTarget) {
    using P = std::pair<float, float>;
    P p{0.0f, 0.0f};
    float peak = 0.0f;
    Main()
        .Jump([&] { return p; },
              [&](const P& v) {
                  p = v;
                  peak = std::max(peak, v.second);
              },
              P{4.0f, 0.0f}, 5.0f, 1, 0.5f)
        .SetEase(Ease::Linear);
    driver.RunFor(0.25, 0.125f);
    EXPECT_NEAR(p.first, 2.0f, 1e-4f);
    EXPECT_NEAR(p.second, 5.0f, 1e-4f);
    driver.RunFor(0.5, 0.125f);
    EXPECT_FLOAT_EQ(p.first, 4.0f);
    EXPECT_FLOAT_EQ(p.second, 0.0f);
    EXPECT_NEAR(peak, 5.0f, 1e-4f);
}

}  // namespace
