#include <gtest/gtest.h>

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
    float changed = -1.0f;
    slider->onValueChanged().AddListener([&](float v) { changed = v; });
    tween::Value(slider, 0.75f, 0.5f);
    tween::Fade(sprite, 0.0f, 0.5f);
    source->SetVolume(0.0f);
    tween::Fade(source, 0.6f, 0.5f).SetUpdate(true);
    tween::LocalJump(jumper, {0.0f, 0.0f, 0.0f}, 5.0f, 1, 0.5f);
    tween::PunchScale(jumper, {0.5f, 0.5f, 0.0f}, 0.5f);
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
    EXPECT_EQ(tween::Kill(ui, true), 2);
    EXPECT_EQ(ui->localScale(), Vec3::zero());
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{10.0f, 10.0f}));
    EXPECT_FALSE(tween::IsTweening(ui));
    EXPECT_TRUE(tween::IsTweening(image));
    EXPECT_FALSE(tween::Move(nullptr, {}, 1.0f).IsActive());
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "no target"));
}

TEST_F(ShortcutsTest, ADestroyedTargetStopsItsTweenWithoutTouchingIt) {
    auto* a = SceneObject::Create("Falls");
    auto* b = SceneObject::Create("Vanishes");
    auto* ui = SceneObject::Create("Keeps");
    auto* image = ui->AddComponent<Image>();
    int updates = 0, completes = 0;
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
    Destroy(a);  // at the end of the frame
    DestroyImmediate(b);
    DestroyImmediate(image);
    DestroyImmediate(c);
    driver.RunFor(2.0, 0.1f);
    EXPECT_LE(updates, before + 1);  // the deferred destroy lets one more frame through
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tween::IsTweening(a));
    EXPECT_FALSE(tween::IsTweening(b));
    EXPECT_FALSE(tween::IsTweening(image));
    EXPECT_FLOAT_EQ(after, 1.0f);
}

}  // namespace
