#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/TestDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "fixtures/CleanWorld.h"

namespace {

using namespace engine;
using engine::frame::TestDriver;
using namespace engine::tween;

class RecordTest : public testing_support::CleanWorld {
protected:
    TestDriver driver;
};

// A callback that starts far more tweens than the engine has made so far, while the
// engine is in the middle of the tween that called it: that tween still finishes exactly
// as it would have, and so do all the new ones.
TEST_F(RecordTest, TweensStartedInsideACallbackLeaveTheCallersRecordIntact) {
    enum class Where { Start, Update, Complete, Sequence };
    constexpr int kNew = 300;
    for (Where where : {Where::Start, Where::Update, Where::Complete, Where::Sequence}) {
        SCOPED_TRACE(static_cast<int>(where));
        Main().Reset();
        auto* object = SceneObject::Create("Mover");
        std::vector<float> values(kNew, 0.0f);
        int completes = 0;
        bool spawned = false;
        auto spawn = [&] {
            if (spawned) return;
            spawned = true;
            for (int i = 0; i < kNew; ++i)
                To([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; },
                   static_cast<float>(i + 1), 0.2f)
                    .SetEase(Ease::Linear);
        };
        Tween t = LocalMoveX(object, 10.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
        switch (where) {
            case Where::Start:
                t.OnStart(spawn);
                break;
            case Where::Update:
                t.OnUpdate(spawn);
                break;
            case Where::Complete:
                t.OnComplete([&] {
                    ++completes;
                    spawn();
                });
                break;
            case Where::Sequence:
                NewSequence().AppendCallback(spawn).Append(t);
                break;
        }
        driver.RunFrame(0.1f);
        if (where != Where::Complete) {
            EXPECT_TRUE(spawned);
            EXPECT_NEAR(object->localPosition().x, 2.0f, 1e-4f);
        }
        driver.RunFor(1.0, 0.1f);
        EXPECT_TRUE(spawned);
        EXPECT_FLOAT_EQ(object->localPosition().x, 10.0f);
        EXPECT_EQ(completes, 1);
        for (int i = 0; i < kNew; ++i) EXPECT_FLOAT_EQ(values[i], static_cast<float>(i + 1)) << i;
        EXPECT_EQ(Main().ActiveCount(), 0);
    }
}

// What a record held for its last tween (callbacks, a timeline, a path, a target check)
// never reaches the next tween that gets the same record.
TEST_F(RecordTest, ARecordReusedByANewTweenKeepsNothingOfTheOldOne) {
    struct Case {
        std::string name;
        std::function<void(SceneObject*, int&)> old;
    };
    int key = 0;
    const Case cases[] = {
        {"callbacks",
         [](SceneObject* o, int& calls) {
             LocalMoveX(o, 5.0f, 1.0f).OnStart([&] { ++calls; }).OnUpdate([&] { ++calls; }).OnComplete([&] {
                 ++calls;
             });
         }},
        {"sequence",
         [](SceneObject* o, int& calls) {
             NewSequence()
                 .AppendCallback([&] { ++calls; })
                 .Append(LocalMoveX(o, 5.0f, 2.0f))
                 .AppendCallback([&] { ++calls; });
         }},
        {"shake",
         [](SceneObject* o, int&) {
             ShakePosition(o, 1.0f, {3.0f, 3.0f, 3.0f});
         }},
        {"gone target",
         [&key](SceneObject* o, int& calls) {
             LocalMoveX(o, 5.0f, 1.0f).SetTarget(&key, [&] {
                 ++calls;
                 return false;
             });
         }},
        {"generic",
         [](SceneObject*, int& calls) {
             To([&] { return 0.0f; }, [&](float) { ++calls; }, 1.0f, 1.0f).OnComplete([&] { ++calls; });
         }},
        {"delay", [](SceneObject* o,
                     int& calls) { LocalMoveX(o, 5.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++calls; }); }},
        {"hop", [](SceneObject* o, int& calls) {
             Hop(o, 1.0f, 2.0f, -1.0f, 0.1f, Ease::OutCubic, Ease::InCubic).OnComplete([&] { ++calls; });
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main().Reset();
        auto* old = SceneObject::Create("Old");
        int calls = 0;
        c.old(old, calls);
        driver.RunFrame(0.1f);
        KillAll();
        driver.RunFrame(0.1f);
        const int before = calls;
        auto* next = SceneObject::Create("Next");
        // A delay counts from its own tween's start, and a hop starts all its legs afresh.
        LocalMoveY(next, 4.0f, 0.4f).SetEase(Ease::Linear).SetDelay(0.3f);
        driver.RunFor(0.25, 0.05f);
        EXPECT_EQ(next->localPosition().y, 0.0f);
        driver.RunFor(1.0, 0.1f);
        EXPECT_FLOAT_EQ(next->localPosition().y, 4.0f);
        next->SetLocalPosition({});
        Hop(next, 1.0f, 3.0f, 0.0f, 0.4f, Ease::Linear, Ease::Linear);
        driver.RunFrames(2, 0.1f);
        EXPECT_NEAR(next->position().y, 3.0f, 1e-5f) << "at the top of its rise";
        driver.RunFor(1.0, 0.1f);
        EXPECT_NEAR(next->position().x, 1.0f, 1e-5f);
        EXPECT_NEAR(next->position().y, 0.0f, 1e-5f);
        next->SetLocalPosition({});
        // A plain tween, one with a path and a sequence, each on a record freed just before.
        for (auto make :
             {+[](SceneObject* o) -> Handle { return LocalMoveY(o, 4.0f, 0.4f).SetEase(Ease::Linear); },
              +[](SceneObject* o) -> Handle {
                  return NewSequence().Append(LocalMoveY(o, 4.0f, 0.4f).SetEase(Ease::Linear));
              },
              +[](SceneObject* o) -> Handle {
                  return PunchPosition(o, {0.0f, 2.0f, 0.0f}, 0.4f);
              }}) {
            next->SetLocalPosition({});
            Handle t = make(next);
            driver.RunFor(1.0, 0.1f);
            EXPECT_FALSE(t.IsActive());
        }
        EXPECT_EQ(calls, before);
        EXPECT_FLOAT_EQ(next->localPosition().y, 0.0f);  // the punch ends where it began
        EXPECT_FLOAT_EQ(next->localPosition().x, 0.0f);
        LocalMoveY(next, 4.0f, 0.4f).SetEase(Ease::Linear);
        driver.RunFor(1.0, 0.1f);
        EXPECT_FLOAT_EQ(next->localPosition().y, 4.0f);
        EXPECT_EQ(calls, before);
    }
}

// A bound target of any size reads, writes and checks its target, and is destroyed exactly
// once whichever way its tween ends.
TEST_F(RecordTest, ABoundTargetOfAnySizeIsUsedAndDestroyedOnce) {
    struct Small {
        std::shared_ptr<float> value;
        bool Alive() const { return true; }
        void Read(float* out) { out[0] = *value; }
        void Write(const float* in) { *value = in[0]; }
    };
    struct Large {
        std::shared_ptr<float> value;
        std::array<double, 8> padding{};
        bool Alive() const { return true; }
        void Read(float* out) { out[0] = *value; }
        void Write(const float* in) { *value = in[0]; }
    };
    static_assert(engine::tween::detail::Binding::kInPlace<Small> &&
                  !engine::tween::detail::Binding::kInPlace<Large>);
    enum class End { Completes, Killed, Reset };
    for (bool large : {false, true})
        for (End end : {End::Completes, End::Killed, End::Reset}) {
            SCOPED_TRACE(testing::Message() << "large " << large << " end " << static_cast<int>(end));
            auto value = std::make_shared<float>(2.0f);
            const float to = 6.0f;
            engine::tween::detail::Binding binding = large ? engine::tween::detail::Binding(Large{value})
                                                           : engine::tween::detail::Binding(Small{value});
            int key = 0;
            Tween t =
                Main().AddBound(engine::tween::detail::Kind::Value, 1, std::move(binding), &key, &to, 0.4f);
            t.SetEase(Ease::Linear);
            EXPECT_EQ(value.use_count(), 2);
            driver.RunFrame(0.1f);
            driver.RunFrame(0.1f);
            EXPECT_NEAR(*value, 4.0f, 1e-4f);  // started from 2, half of the way
            EXPECT_TRUE(IsTweening(&key));
            switch (end) {
                case End::Completes:
                    driver.RunFor(1.0, 0.1f);
                    EXPECT_FLOAT_EQ(*value, to);
                    break;
                case End::Killed:
                    EXPECT_EQ(Kill(&key), 1);
                    driver.RunFrame(0.1f);
                    break;
                case End::Reset:
                    Main().Reset();
                    break;
            }
            EXPECT_FALSE(t.IsActive());
            EXPECT_EQ(value.use_count(), 1);
        }
}

// A colour's four values run alike, the fourth as the first three, through a bound target and
// through a getter and setter, looped backwards too; a record reused by a three-value tween
// and then by a colour carries no fourth value over.
TEST_F(RecordTest, AColoursFourthValueRunsLikeTheOthers) {
    struct Case {
        const char* name;
        bool bound;
        bool yoyo;
    };
    const Color from{0.0f, 0.2f, 0.4f, 1.0f};
    const Color to{1.0f, 0.6f, 0.0f, 0.0f};
    auto at = [&](float p) {
        return Color{from.r + (to.r - from.r) * p, from.g + (to.g - from.g) * p, from.b + (to.b - from.b) * p,
                     from.a + (to.a - from.a) * p};
    };
    auto expectNear = [](Color a, Color b) {
        EXPECT_NEAR(a.r, b.r, 1e-5f);
        EXPECT_NEAR(a.g, b.g, 1e-5f);
        EXPECT_NEAR(a.b, b.b, 1e-5f);
        EXPECT_NEAR(a.a, b.a, 1e-5f);
    };
    for (const Case& c :
         {Case{"bound", true, false}, Case{"bound, yoyo", true, true},
          Case{"getter and setter", false, false}, Case{"getter and setter, yoyo", false, true}}) {
        SCOPED_TRACE(c.name);
        Main().Reset();
        // A record that held a three-value tween with other values, freed before the colour takes it.
        auto* other = SceneObject::Create("Other");
        LocalMove(other, {7.0f, 8.0f, 9.0f}, 0.1f);
        driver.RunFor(0.3, 0.1f);
        auto* image = SceneObject::Create("Panel")->AddComponent<Image>();
        image->SetColor(from);
        Color seen = from;
        Tween t = c.bound ? ColorTo(image, to, 0.4f)
                          : To<Color>([&] { return seen; }, [&](Color v) { seen = v; }, to, 0.4f);
        t.SetEase(Ease::Linear);
        if (c.yoyo) t.SetLoops(2, LoopType::Yoyo);
        auto value = [&] { return c.bound ? image->color() : seen; };
        driver.RunFrame(0.1f);
        expectNear(value(), at(0.25f));
        driver.RunFrame(0.1f);
        expectNear(value(), at(0.5f));
        driver.RunFrame(0.2f);
        expectNear(value(), at(1.0f));
        driver.RunFrame(0.1f);
        expectNear(value(), c.yoyo ? at(0.75f) : at(1.0f));
        driver.RunFor(1.0, 0.1f);
        expectNear(value(), c.yoyo ? from : to);
        EXPECT_FALSE(t.IsActive());
    }
}

}  // namespace
