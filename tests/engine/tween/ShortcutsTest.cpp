/*
 * Checks the shortcut functions that tween scene objects, UI elements, sprites and audio: the
 * values they end on, the target each one is filed under, and what happens when that target is
 * null or destroyed. Tests start tweens, advance them with the driver and read the objects back
 * through their own getters. The last two concern Hop, which is compared frame by frame with the
 * separate tweens that make up the same motion.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame/TestDriver.h"
#include "engine/media/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "fixtures/CleanWorld.h"

namespace {

using namespace engine;
using engine::frame::TestDriver;

class ShortcutsTest : public testing_support::CleanWorld {
protected:
    TestDriver driver;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(ShortcutsTest, EveryShortcutReachesItsTarget) {
    auto* parent = SceneObject::Create("Parent");
    // The offset makes world and local positions differ: Move to a world x of 1 must leave the
    // local x at 1 - 100 = -99.
    parent->SetLocalPosition({100.0f, 0.0f, 0.0f});
    auto* mover = SceneObject::Create("Mover", parent);
    auto* local = SceneObject::Create("Local");
    auto* ui = SceneObject::Create("Panel");
    auto* rect = RectTransform::Ensure(ui);
    auto* image = ui->AddComponent<Image>();
    auto* group = ui->AddComponent<CanvasGroup>();
    auto* slider = SceneObject::Create("Slider")->AddComponent<Slider>();
    auto* sprite = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    auto* source = SceneObject::Create("Audio")->AddComponent<AudioSource>();
    auto* jumper = SceneObject::Create("Jumper");

    tween::Move(mover, {1.0f, 2.0f, 3.0f}, 0.5f);
    tween::LocalMoveY(local, -0.1f, 0.5f);
    tween::Scale(local, 2.0f, 0.5f);
    tween::LocalRotate(local, {0.0f, 0.0f, -70.0f}, 0.5f);
    tween::AnchorPos(rect, {30.0f, -40.0f}, 0.5f);
    tween::SizeDelta(rect, {200.0f, 50.0f}, 0.5f);
    tween::ColorTo(image, Color::red(), 0.5f);
    tween::Fade(group, 0.25f, 0.5f);
    // Starts at a value the slider is never sent to, so 0.75 at the end shows that the tween
    // changes the slider in a way that notifies its listeners.
    float changed = -1.0f;
    slider->onValueChanged().AddListener([&](float v) { changed = v; });
    tween::Value(slider, 0.75f, 0.5f);
    tween::Fade(sprite, 0.0f, 0.5f);
    // Starts from silence, so the final 0.6 can only come from the fade.
    source->SetVolume(0.0f);
    tween::Fade(source, 0.6f, 0.5f).SetUpdate(true);
    // The jump lands where it began and the punch dies away, so the checks below expect the
    // position and scale the object had at first.
    tween::LocalJump(jumper, {0.0f, 0.0f, 0.0f}, 5.0f, 1, 0.5f);
    tween::PunchScale(jumper, {0.5f, 0.5f, 0.0f}, 0.5f);
    // Every tween lasts 0.5 s; the extra frame lets them finish even if the 0.1 steps add up to
    // slightly less.
    driver.RunFor(0.6, 0.1f);

    ExpectNear(mover->position(), {1.0f, 2.0f, 3.0f});
    ExpectNear(mover->localPosition(), {-99.0f, 2.0f, 3.0f});
    ExpectNear(local->localPosition(), {0.0f, -0.1f, 0.0f});
    ExpectNear(local->localScale(), {2.0f, 2.0f, 2.0f});
    ExpectNear(local->localEulerAngles(), {0.0f, 0.0f, -70.0f});
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{30.0f, -40.0f}));
    EXPECT_EQ(rect->sizeDelta(), (Vec2{200.0f, 50.0f}));
    EXPECT_EQ(image->color(), Color::red());
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(changed, 0.75f);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    ExpectNear(jumper->localPosition(), {0.0f, 0.0f, 0.0f});
    ExpectNear(jumper->localScale(), {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(tween::Main().ActiveCount(), 0);
}

TEST_F(ShortcutsTest, WorldRotationTurnsTheShortWay) {
    auto* o = SceneObject::Create("Spinner");
    o->SetEulerAngles({0.0f, 0.0f, 350.0f});
    tween::Rotate(o, {0.0f, 0.0f, 10.0f}, 1.0f).SetEase(tween::Ease::Linear);
    driver.RunFor(0.5, 0.125f);
    float z = o->eulerAngles().z;
    // From 350 to 10 the short way is 20 degrees through zero, so halfway lies at 0, which may
    // read as just under 360. The long way round would show 180 here.
    EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;
    driver.RunFor(0.5, 0.125f);
    EXPECT_NEAR(o->eulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(ShortcutsTest, TransformTweensShareTheObjectAsTheirTarget) {
    auto* ui = SceneObject::Create("Box");
    auto* rect = RectTransform::Ensure(ui);
    auto* image = ui->AddComponent<Image>();
    tween::Scale(ui, 0.0f, 1.0f);
    tween::AnchorPos(rect, {10.0f, 10.0f}, 1.0f);
    tween::Fade(image, 0.0f, 1.0f);
    EXPECT_TRUE(tween::IsTweening(ui));
    // Scale and AnchorPos both count under the object, although AnchorPos was given the
    // RectTransform. Fade is filed under the Image component, so it survives this kill.
    EXPECT_EQ(tween::Kill(ui, true), 2);
    EXPECT_EQ(ui->localScale(), Vec3::zero());
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{10.0f, 10.0f}));
    EXPECT_FALSE(tween::IsTweening(ui));
    EXPECT_TRUE(tween::IsTweening(image));
    // A null target gives an inactive handle and a warning instead of a tween.
    EXPECT_FALSE(tween::Move(nullptr, {}, 1.0f).IsActive());
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "no target"));
}

TEST_F(ShortcutsTest, ADestroyedTargetStopsItsTweenWithoutTouchingIt) {
    auto* a = SceneObject::Create("Falls");
    auto* b = SceneObject::Create("Vanishes");
    auto* ui = SceneObject::Create("Keeps");
    auto* image = ui->AddComponent<Image>();
    int updates = 0, completes = 0;
    // Adds the same two counters to each tween, so one pair of totals covers all three targets.
    auto count = [&](tween::Tween t) { t.OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; }); };
    count(tween::LocalMove(a, {5.0f, 0.0f, 0.0f}, 1.0f));
    count(tween::Scale(b, 3.0f, 1.0f).SetUpdate(true));
    count(tween::Fade(image, 0.0f, 1.0f));
    // A sequence goes on past an item whose target is gone.
    float after = 0.0f;
    auto* c = SceneObject::Create("InSequence");
    tween::NewSequence()
        .Append(tween::LocalMoveX(c, 1.0f, 0.5f))
        .Append(tween::To([&] { return after; }, [&](float v) { after = v; }, 1.0f, 0.5f));
    driver.RunFor(0.3, 0.1f);
    int before = updates;
    // The deferred destroy leaves a alive for the next frame, while the three immediate ones take
    // their targets away before it runs.
    Destroy(a);  // at the end of the frame
    DestroyImmediate(b);
    DestroyImmediate(image);
    DestroyImmediate(c);
    driver.RunFor(2.0, 0.1f);
    EXPECT_LE(updates, before + 1);  // the deferred destroy lets one more frame through
    // Losing the target ends a tween without completing it, so no completion callback runs.
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tween::IsTweening(a));
    EXPECT_FALSE(tween::IsTweening(b));
    EXPECT_FALSE(tween::IsTweening(image));
    // The sequence needs 1.0 s in all and has run for 2.3 s, so the second item got its full time
    // although the first lost its target midway.
    EXPECT_FLOAT_EQ(after, 1.0f);
}

}  // namespace

// A hop is one record where a drop used to start three tweens: a move of x, a rise of y and,
// from the rise's completion, the fall. It must move its object exactly as they did, bit for
// bit, under a moved, scaled and turned parent and with any run of frame lengths.
TEST_F(ShortcutsTest, AHopMovesExactlyAsAMoveOfXWithARiseWhoseCompletionStartsTheFall) {
    struct Case {
        const char* name;
        std::vector<float> deltas;  // repeated until both are still
        int killAt;                 // the frame at which both are killed, or -1
    };
    // The kill comes before the frame with that index, so killAt 5 means five frames have run:
    // 5/60 = 0.083 s, still rising. At 25 it is 0.417 s, between the peak at 0.25 and the landing
    // at 0.5.
    const Case cases[] = {
        {"steady", {1.0f / 60.0f}, -1},
        {"uneven", {0.016f, 0.033f, 0.007f, 0.05f, 0.0213f}, -1},
        {"a long frame", {0.016f, 0.4f, 0.016f, 0.017f}, -1},
        {"one frame past it all", {1.0f, 0.016f}, -1},
        {"paused now and then", {0.0f, 0.016f, 0.0f, 0.0f, 0.031f}, -1},
        {"killed while rising", {1.0f / 60.0f}, 5},
        {"killed in the frame after the rise", {0.05f}, 6},
        {"killed while falling", {1.0f / 60.0f}, 25},
    };
    // Under a turned parent a change of world x alone alters both local x and local y, so any
    // difference in how the two versions convert and write positions shows up in the result.
    auto makeParent = [](const char* name) {
        auto* p = SceneObject::Create(name);
        p->SetLocalPosition({0.3f, -0.7f, 0.1f});
        p->SetLocalScale({1.7f, 0.9f, 1.0f});
        p->SetLocalEulerAngles({0.0f, 0.0f, 13.0f});
        return p;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* before = SceneObject::Create("ThreeTweens", makeParent("A"));
        auto* hop = SceneObject::Create("Hop", makeParent("B"));
        for (auto* o : {before, hop}) o->SetLocalPosition({0.41f, 0.13f, 0.2f});
        // The targets are world coordinates taken from one object. They suit both, because the two
        // parents and local positions are set identically.
        const Vec3 start = before->position();
        const float toX = start.x + 0.37f, peak = start.y + 0.29f, ground = start.y - 0.05f;
        tween::MoveX(before, toX, 0.5f);
        // The fall starts only from the rise's completion, so what a long frame does with the time
        // left over at the peak is part of the behaviour the hop has to match.
        tween::MoveY(before, peak, 0.25f).SetEase(tween::Ease::OutCubic).OnComplete([before, ground] {
            tween::MoveY(before, ground, 0.25f).SetEase(tween::Ease::InCubic);
        });
        tween::Hop(hop, toX, peak, ground, 0.5f, tween::Ease::OutCubic, tween::Ease::InCubic);
        int frame = 0;
        // The frame limit keeps a tween that never ends from hanging the test; the check after the
        // loop catches that case.
        for (; frame < 400 && (tween::IsTweening(before) || tween::IsTweening(hop)); ++frame) {
            if (frame == c.killAt) {
                // Compares whether anything was killed, not how many: while rising, the first
                // object has two tweens and the hop is one.
                EXPECT_EQ(tween::Kill(before) > 0, tween::Kill(hop) > 0);
            }
            driver.RunFrame(c.deltas[static_cast<size_t>(frame) % c.deltas.size()]);
            const Vec3 a = before->position(), b = hop->position();
            // Plain equality without tolerance, since the two must agree exactly. ASSERT stops at
            // the first frame that differs, before later frames bury it.
            ASSERT_EQ(a.x, b.x) << "frame " << frame;
            ASSERT_EQ(a.y, b.y) << "frame " << frame;
            ASSERT_EQ(a.z, b.z) << "frame " << frame;
            // Both must also finish in the same frame, not just pass through the same positions.
            ASSERT_EQ(tween::IsTweening(before), tween::IsTweening(hop)) << "frame " << frame;
        }
        EXPECT_LT(frame, 400);
        // The killed cases stop partway, so only the others can be held to the end position.
        if (c.killAt < 0) {
            EXPECT_NEAR(hop->position().x, toX, 1e-5f);
            EXPECT_NEAR(hop->position().y, ground, 1e-5f);
        }
    }
}

// Completing a hop by a kill puts x and y at their ends at once; a hop refuses loops and sequences.
TEST_F(ShortcutsTest, AHopCompletesAtItsEndsAndPlaysOnlyOnItsOwn) {
    auto* o = SceneObject::Create("Hop");
    int completes = 0;
    tween::Hop(o, 2.0f, 1.0f, -1.0f, 0.5f, tween::Ease::OutCubic, tween::Ease::InCubic)
        .OnComplete([&] { ++completes; })
        .SetLoops(3);
    // The refused SetLoops leaves the hop itself running, and completes reaches 1, not 3.
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "a hop plays once"));
    driver.RunFrames(3);
    EXPECT_EQ(tween::Kill(o, true), 1);
    EXPECT_EQ(completes, 1);
    // Three default frames leave the hop unfinished, so the completing kill has to skip the rest
    // of the rise and the whole fall: y ends at the ground value -1, not at the peak 1.
    ExpectNear(o->position(), {2.0f, -1.0f, 0.0f});
    EXPECT_FALSE(tween::IsTweening(o));

    tween::Tween inner = tween::Hop(o, 0.0f, 1.0f, 0.0f, 0.5f, tween::Ease::Linear, tween::Ease::Linear);
    tween::NewSequence().Append(inner);
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "a hop plays on its own"));
    // Turned away by the sequence, the hop still runs by itself, from (2, -1) to the origin within
    // its 0.5 s.
    driver.RunFor(1.0);
    ExpectNear(o->position(), {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(tween::Hop(nullptr, 0, 0, 0, 1.0f, tween::Ease::Linear, tween::Ease::Linear).IsActive());
}
