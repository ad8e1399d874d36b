/*
 * Checks rectangle placement, canvas scaling and the conversion between screen, canvas and world.
 * Changes to anchors, sizes and pivots are read back at once, while changes of screen or camera
 * are followed by a frame, in which the canvas is fitted again. The longer tests step through
 * tables of changes and compare the result with a freshly made canvas or a known corner, so that a
 * value remembered from before a change would show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// Adds nothing to the shared fixture but a suite name, and serves as the base of the parameterised
// cases.
class Rects : public ui_test::UiTest {};

TEST_F(Rects, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    auto* canvas = MakeCanvas("canvas");
    auto* parent = MakeImage(canvas, "parent", {}, {400, 200});
    auto* child = MakeImage(parent, "child");
    auto* rt = RectTransform::Of(child);
    // Stretched with margins 10 left, 20 right, 30 bottom, 40 top.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({10, 30});
    rt->SetOffsetMax({-20, -40});
    // 400 - 10 - 20 = 370 and 200 - 30 - 40 = 130.
    EXPECT_EQ(rt->size(), (Vec2{370, 130}));
    EXPECT_EQ(rt->offsetMin(), (Vec2{10, 30}));
    // The upper offset is measured from the upper-right anchor, so a margin inside the parent is
    // negative.
    EXPECT_EQ(rt->offsetMax(), (Vec2{-20, -40}));
    // Corners run from lower left over upper left and upper right to lower right, so 0 and 2 are
    // opposite ones.
    auto corners = rt->GetWorldCorners();
    // The parent spans 160..560 x 540..740 on the 720 x 1280 overlay.
    EXPECT_EQ(corners[0], (Vec3{170, 570, 0}));
    EXPECT_EQ(corners[2], (Vec3{540, 700, 0}));

    // A parent growing keeps the margins of stretched children and the anchored
    // positions of pinned ones.
    auto* pinned = RectTransform::Of(MakeImage(parent, "pinned", {}, {50, 50}));
    // Anchor and pivot both sit in the upper-right corner, so (-5, -5) is a gap of 5 to the
    // parent's top and right edges.
    pinned->SetAnchors({1, 1}, {1, 1});
    pinned->SetPivot({1, 1});
    pinned->SetAnchoredPosition({-5, -5});
    RectTransform::Of(parent)->SetSizeDelta({600, 300});
    // The margins stay the same, so the size takes up the growth: 600 - 30 and 300 - 70.
    EXPECT_EQ(rt->size(), (Vec2{570, 230}));
    EXPECT_EQ(rt->offsetMin(), (Vec2{10, 30}));
    EXPECT_EQ(pinned->anchoredPosition(), (Vec2{-5, -5}));
    EXPECT_EQ(pinned->GetWorldCorners()[2], (Vec3{360 + 300 - 5, 640 + 150 - 5, 0}));

    // Pivot changes keep the anchored position; size with current anchors.
    pinned->SetPivot({0.5f, 0.5f});
    // The number stays but the rectangle moves: its centre, no longer its corner, is now 5 inside
    // the parent's corner.
    EXPECT_EQ(pinned->anchoredPosition(), (Vec2{-5, -5}));
    // The anchors stay stretched, so the width of 100 is reached through a size delta of 100 - 600
    // = -500.
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->size().x, 100);
    // Scale and rotation go through the object's transform.
    parent->SetLocalScale({2, 2, 1});
    // Corners 3 and 0 are the two lower ones: a width of 100 at scale 2.
    EXPECT_FLOAT_EQ(rt->GetWorldCorners()[3].x - rt->GetWorldCorners()[0].x, 200);
}

TEST_F(Rects, AScreenChangeReachesTheCanvasAndItsChildrenNextFrame) {
    auto* canvas = MakeCanvas("canvas");
    auto* full = RectTransform::Of(MakeFull(canvas, "full"));
    auto* panel = RectTransform::Of(MakeImage(canvas, "panel", {}, {720, 1280}));
    panel->SetAnchors({0.5f, 0}, {0.5f, 0});
    panel->SetPivot({0.5f, 0});
    panel->SetAnchoredPosition({0, 0});
    Device::SetScreenSize(1080, 2340);
    driver.RunFrame();
    // The scale is 1080 / 720 = 1.5, and 2340 / 1.5 gives the new height of 1560.
    EXPECT_EQ(full->size(), (Vec2{720, 1560}));
    // Hanging from the bottom centre, the panel leaves the new room at the top.
    EXPECT_EQ(panel->anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(panel->GetWorldCorners()[0], (Vec3{0, 0, 0}));
    // World corners of an overlay are in pixels: the panel ends at 1920 of 2340.
    EXPECT_NEAR(panel->GetWorldCorners()[1].y, 1280 * 1.5f, 1e-3);
}

// One row of the scaler table: screen in pixels, the width-or-height match, and the canvas size
// expected in canvas units.
struct ScalerCase {
    Vec2 screen;
    float match;
    Vec2 canvasSize;
};

// Rects already is a test fixture, so the parameter comes in through the interface rather than a
// second fixture base.
class ScalerCases : public Rects, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerCases, CanvasSizeFollowsTheScreen) {
    const auto& c = GetParam();
    // Set before the canvas is made, so that it is fitted to this screen from the start and no
    // frame is needed.
    Device::SetResolution(static_cast<int32_t>(c.screen.x), static_cast<int32_t>(c.screen.y), true);
    auto* canvas = MakeCanvas("canvas");
    canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(c.match);
    const Vec2 size = RectTransform::Of(canvas)->size();
    EXPECT_NEAR(size.x, c.canvasSize.x, 0.01);
    EXPECT_NEAR(size.y, c.canvasSize.y, 0.01);
}

// Match 0 keeps the width at 720, match 1 the height at 1280. For 1536 x 2048 with match 1 the
// scale is 2048 / 1280 = 1.6 and the width 1536 / 1.6 = 960.
INSTANTIATE_TEST_SUITE_P(Screens, ScalerCases,
                         ::testing::Values(ScalerCase{{720, 1280}, 0, {720, 1280}},
                                           ScalerCase{{1080, 2340}, 0, {720, 1560}},
                                           ScalerCase{{1536, 2048}, 1, {960, 1280}},
                                           ScalerCase{{1536, 2048}, 0, {720, 960}}));

TEST_F(Rects, TheCanvasScaleFollowsItsScalerComingAndGoing) {
    Device::SetResolution(1080, 2340, true);
    auto* o = SceneObject::Create("canvas");
    auto* canvas = o->AddComponent<Canvas>();
    driver.RunFrame();
    // Without a scaler one canvas unit is one pixel.
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    auto* scaler = o->AddComponent<CanvasScaler>();
    driver.RunFrame();
    EXPECT_EQ(RectTransform::Of(o)->size(), (Vec2{720, 1560}));
    DestroyImmediate(scaler);
    driver.RunFrame();
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    // The size goes back to plain pixels too, not only the scale.
    EXPECT_EQ(RectTransform::Of(o)->size(), (Vec2{1080, 2340}));
    // A second scaler after the first is gone is found as well.
    o->AddComponent<CanvasScaler>()->SetScaleFactor(2);
    // In this mode the factor is used as it is, whatever the screen size.
    o->GetComponent<CanvasScaler>()->SetUiScaleMode(CanvasScaleMode::ConstantPixelSize);
    driver.RunFrame();
    EXPECT_EQ(canvas->scaleFactor(), 2.0f);
}

TEST_F(Rects, ScreenSpaceCameraCanvasConvertsAndTakesTaps) {
    auto* camObject = SceneObject::Create("camera");
    auto* cam = camObject->AddComponent<Camera>();
    // Half the visible height, so 12.8 world units from top to bottom.
    cam->SetOrthographicSize(6.4f);
    // With a plane distance of 10 the canvas ends up at z = 0, and x and y off the origin show
    // whether the conversions take the camera's place into account.
    camObject->SetPosition({100, 50, -10});
    auto* canvas = MakeCanvas("canvas");
    auto* c = canvas->GetComponent<Canvas>();
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(cam);
    c->SetPlaneDistance(10);
    // 1280 canvas units over 12.8 world units, centred in front of the camera.
    EXPECT_NEAR(canvas->lossyScale().x, 0.01f, 1e-6);
    EXPECT_NEAR(canvas->position().z, 0, 1e-4);

    auto* button = MakeImage(canvas, "button", {200, -300}, {100, 100});
    int clicks = 0;
    button->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    const Vec2 screen = ui::test::ScreenPointOf(button);
    EXPECT_NEAR(screen.x, 360 + 200, 0.01);
    EXPECT_NEAR(screen.y, 640 - 300, 0.01);
    Vec2 local;
    ASSERT_TRUE(ui::ScreenPointToLocalPointInRectangle(RectTransform::Of(canvas), screen, cam, local));
    EXPECT_NEAR(local.x, 200, 0.01);
    EXPECT_NEAR(local.y, -300, 0.01);
    Vec3 world;
    ASSERT_TRUE(ui::ScreenPointToWorldPointInRectangle(RectTransform::Of(button), screen, cam, world));
    // The camera's position plus the offset at 0.01 world units per canvas unit: 100 + 2 and 50 -
    // 3.
    EXPECT_NEAR(world.x, 102, 1e-4);
    EXPECT_NEAR(world.y, 47, 1e-4);

    ui::test::Tap(button);
    driver.RunFrames(2);
    EXPECT_EQ(clicks, 1);
    // Moving the camera moves the canvas with it next frame: the same screen point still hits.
    camObject->SetPosition({-40, 0, -10});
    // The canvas follows the camera only when a frame runs, so this has to come before the tap.
    driver.RunFrame();
    // Uses the point worked out before the move; asking for the button's position again would hide
    // a canvas left behind.
    ui::test::TapScreen(screen);
    driver.RunFrames(2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Rects, ACameraCanvasIsRefittedAfterAnyChangeToWhatItsPlaceDependsOn) {
    // After each change the canvas kept from the start stands exactly where a canvas made
    // afresh in its place is fitted.
    auto* rig = SceneObject::Create("rig");
    // The camera hangs from a parent, so that changes higher up in its hierarchy can be tried as
    // well.
    auto* camObject = SceneObject::Create("camera", rig);
    auto* cam = camObject->AddComponent<Camera>();
    cam->SetOrthographicSize(6.4f);
    camObject->SetLocalPosition({100, 50, -10});
    // Both canvases share this parent, which makes their local values comparable.
    auto* holder = SceneObject::Create("holder");
    float planeDistance = 10;
    float match = 0;
    // Distance and match are captured by reference, so a canvas made later gets the values current
    // at that time.
    auto makeCanvas = [&](const char* name) {
        auto* o = SceneObject::Create(name, holder);
        auto* c = o->AddComponent<Canvas>();
        c->SetRenderMode(RenderMode::ScreenSpaceCamera);
        c->SetWorldCamera(cam);
        c->SetPlaneDistance(planeDistance);
        o->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(match);
        return o;
    };
    SceneObject* kept = makeCanvas("kept");
    auto* other = SceneObject::Create("other");
    other->SetLocalPosition({-7, 3, 0});

    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    // The steps build on one another and are not undone. The field of view, for one, matters only
    // because the step before it made the camera perspective.
    const Step steps[] = {
        {"nothing", [] {}},
        {"camera moved",
         [&] {
             camObject->SetLocalPosition({-40, 0, -10});
         }},
        {"camera's parent turned",
         [&] {
             rig->SetLocalEulerAngles({0, 0, 30});
         }},
        {"camera's parent scaled",
         [&] {
             rig->SetLocalScale({2, 2, 1});
         }},
        {"camera under another parent", [&] { camObject->SetParent(other, false); }},
        {"camera size", [&] { cam->SetOrthographicSize(3); }},
        {"perspective camera", [&] { cam->SetOrthographic(false); }},
        {"field of view", [&] { cam->SetFieldOfView(50); }},
        {"plane distance",
         [&] {
             // Variable and kept canvas change together; otherwise the fresh canvas would be built
             // with the old distance.
             planeDistance = 25;
             kept->GetComponent<Canvas>()->SetPlaneDistance(planeDistance);
         }},
        {"scaler match",
         [&] {
             match = 1;
             kept->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(match);
         }},
        {"canvas's parent moved and scaled",
         [&] {
             holder->SetLocalPosition({1, 2, 3});
             holder->SetLocalScale({0.5f, 0.5f, 0.5f});
         }},
        {"canvas moved by hand",
         [&] {
             // Values written by hand do not last: the next frame puts the canvas back in front of
             // the camera.
             kept->SetLocalPosition({5, 5, 5});
             kept->SetLocalEulerAngles({0, 0, 90});
             kept->SetLocalScale({3, 3, 3});
         }},
        {"screen size", [] { Device::SetScreenSize(1080, 1920); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        driver.RunFrame();
        // Made after the frame and compared at once, so it shows the fit for the current state
        // with no history behind it.
        SceneObject* fresh = makeCanvas("fresh");
        EXPECT_EQ(kept->localPosition(), fresh->localPosition());
        EXPECT_EQ(kept->localRotation(), fresh->localRotation());
        EXPECT_EQ(kept->localScale(), fresh->localScale());
        EXPECT_EQ(RectTransform::Of(kept)->sizeDelta(), RectTransform::Of(fresh)->sizeDelta());
        EXPECT_EQ(kept->GetComponent<Canvas>()->scaleFactor(), fresh->GetComponent<Canvas>()->scaleFactor());
        // Taken away again so that each step compares against a canvas of its own.
        DestroyImmediate(fresh);
    }
}

// Writes of anchored positions under one parent follow every change of that parent's
// rectangle, wherever it comes from: the rectangle above it, its own size, the child moved
// elsewhere, a rectangle added in between.
TEST_F(Rects, AnAnchoredWriteFollowsEveryChangeOfTheParentsRectangle) {
    struct Case {
        const char* what;
        std::function<void(SceneObject* outer, SceneObject* mid, SceneObject* item)> change;
        // Half the parent's size, as its pivot is in the centre.
        Vec2 corner;  // the parent's upper-right corner after the change, from its pivot
    };
    const Case cases[] = {
        {"the rectangle above grows",
         [](SceneObject* outer, SceneObject*, SceneObject*) {
             RectTransform::Of(outer)->SetSizeDelta({600, 300});
         },
         {300, 150}},
        {"the parent shrinks",
         [](SceneObject*, SceneObject* mid, SceneObject*) {
             // The parent is stretched over 400 x 200, so a negative delta leaves 300 x 150.
             RectTransform::Of(mid)->SetSizeDelta({-100, -50});
         },
         {150, 75}},
        {"the child moves to another parent",
         [](SceneObject* outer, SceneObject*, SceneObject* item) {
             auto* other = SceneObject::Create("other", outer);
             // The new parent is 60 x 20 with its pivot in the centre, which puts its corner at
             // (30, 10).
             RectTransform::Ensure(other)->SetSizeDelta({60, 20});
             item->SetParent(other, false);
         },
         {30, 10}},
        {"the parent moves under another rectangle",
         [](SceneObject* outer, SceneObject* mid, SceneObject*) {
             auto* other = SceneObject::Create("other", outer);
             RectTransform::Ensure(other)->SetSizeDelta({80, 40});
             // The moved parent keeps its stretched anchors and so takes the size of its new
             // surroundings, 80 x 40.
             mid->SetParent(other, false);
         },
         {40, 20}},
        {"a rectangle comes above the parent",
         [](SceneObject*, SceneObject* mid, SceneObject*) { mid->parent()->AddComponent<RectTransform>(); },
         {50, 50}},
    };
    // Iterates by reference, because the last case is recognised by its address; a copy would
    // never match.
    for (const auto& c : cases) {
        auto* canvas = MakeCanvas("canvas");
        auto* outer = MakeImage(canvas, "outer", {}, {400, 200});
        // The last case puts the parent under a plain object, whose rectangle comes later.
        const bool plain = &c == &cases[std::size(cases) - 1];
        auto* mid = MakeFull(plain ? SceneObject::Create("holder", outer) : outer, "mid");
        auto* item = MakeImage(mid, "item", {}, {10, 10});
        auto* rt = RectTransform::Of(item);
        rt->SetAnchors({1, 1}, {1, 1});
        auto* sibling = RectTransform::Of(MakeImage(mid, "sibling", {}, {10, 10}));
        // A run of writes under the parent before the change.
        for (int i = 0; i < 3; ++i) {
            // Writes through two children of one parent, so that anything remembered about the
            // parent's rectangle is in use before it changes.
            sibling->SetAnchoredPosition({1.0f * i, 0});
            rt->SetAnchoredPosition({1.0f * i, 2});
        }
        // The last write was (2, 2), added to the corner at (200, 100). Under the plain holder
        // there is no rectangle to stretch over, so the corner is (0, 0).
        ASSERT_EQ(item->localPosition().xy(), (plain ? Vec2{2, 2} : Vec2{202, 102})) << c.what;
        c.change(outer, mid, item);
        rt->SetAnchoredPosition({5, 7});
        // In the first case (300, 150) + (5, 7) = (305, 157); a corner kept from before the change
        // would give (205, 107).
        EXPECT_EQ(item->localPosition().xy(), (c.corner + Vec2{5, 7})) << c.what;
        EXPECT_EQ(rt->anchoredPosition(), (Vec2{5, 7})) << c.what;
        // Takes the whole tree with it, including the objects the change added below the outer
        // image, so the next case starts afresh.
        DestroyImmediate(canvas);
    }
}

}  // namespace
