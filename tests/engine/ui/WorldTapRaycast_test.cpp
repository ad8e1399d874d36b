/*
 * Checks that a tap which meets no UI is passed on as a click to the collider seen under it by the
 * main camera. Each test places flat boxes on the z = 0 plane, turns a world point into a screen
 * point through that camera, feeds in a tap or drag and runs frames. Click handlers append their
 * object's name to a log, so the log tells who got the click and how often.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Collider.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

namespace {

class Clicks : public Component, public IPointerClickHandler {
public:
    explicit Clicks(std::vector<std::string>* log) : _log(log) {}
    void OnPointerClick(PointerEventData&) override { _log->push_back(name()); }

private:
    std::vector<std::string>* _log;
};

class UiWorldTapRaycast : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* o = SceneObject::Create("Camera");
        o->SetPosition({0, 0, -10});
        camera = o->AddComponent<Camera>();
        camera->SetMain(true);
    }
    // A flat box at (x, y) with a click recorder on its object.
    SceneObject* Thing(const std::string& name, float x, float y, SceneObject* parent = nullptr) {
        // The caller attaches the Clicks handler, so a test can put it on the box itself or on a
        // parent.
        auto* o = SceneObject::Create(name, parent);
        o->SetPosition({x, y, 0});
        o->AddComponent<BoxCollider>()->SetSize({1, 1, 0});
        return o;
    }
    Vec2 ScreenOf(float x, float y) {
        const Vec3 s = camera->WorldToScreenPoint({x, y, 0});
        return {s.x, s.y};
    }
    void TapWorld(float x, float y) {
        // The gesture needs frames to play out, so the log is read only after they have run.
        ui::test::TapScreen(ScreenOf(x, y));
        driver.RunFrames(3);
    }

    Camera* camera = nullptr;
    std::vector<std::string> log;
};

TEST_F(UiWorldTapRaycast, ATapOnTheWorldReachesTheColliderUnderIt) {
    Thing("Near", 1, 1)->AddComponent<Clicks>(&log);
    Thing("Far", -1, -1)->AddComponent<Clicks>(&log);
    TapWorld(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Near"}));
    TapWorld(3, 3);  // nothing there
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(UiWorldTapRaycast, TheHandlerMayLiveOnAParent) {
    auto* holder = SceneObject::Create("Holder");
    holder->AddComponent<Clicks>(&log);
    Thing("Part", 0, 0, holder);
    TapWorld(0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Holder"}));
}

TEST_F(UiWorldTapRaycast, TheUiOverTheWorldTakesTheTap) {
    Thing("Box", 0, 0)->AddComponent<Clicks>(&log);
    auto* canvas = MakeCanvas("Canvas");
    // The camera looks straight at the origin, so world (0, 0) projects into this image and both
    // handlers compete for one tap.
    auto* button = MakeImage(canvas, "Button", {0, 0}, {200, 200});  // over the screen centre
    std::vector<std::string> uiLog;
    button->AddComponent<Clicks>(&uiLog);
    TapWorld(0, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(uiLog, (std::vector<std::string>{"Button"}));
}

TEST_F(UiWorldTapRaycast, ADragOrAnotherColliderAtTheReleaseIsNoTap) {
    Thing("A", 0, 0)->AddComponent<Clicks>(&log);
    Thing("B", 1.1f, 0)->AddComponent<Clicks>(&log);
    // Boxes one unit wide at 0 and 1.1 end at 0.5 and start at 0.6, so press and release hit
    // different colliders.
    ui::test::Drag(ScreenOf(0, 0), ScreenOf(1.1f, 0), 3);
    driver.RunFrames(6);
    EXPECT_TRUE(log.empty());
}

TEST_F(UiWorldTapRaycast, WithoutAMainCameraTapsStayInTheUi) {
    Thing("Box", 0, 0)->AddComponent<Clicks>(&log);
    // Taken while the camera is still main, so the tap lands on the box and only the main flag
    // differs.
    const Vec2 at = ScreenOf(0, 0);
    camera->SetMain(false);
    ui::test::TapScreen(at);
    driver.RunFrames(3);
    EXPECT_TRUE(log.empty());
}

}  // namespace
