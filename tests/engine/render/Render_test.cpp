/*
 * Checks the rendering state that needs no picture: camera mappings between world, viewport and
 * screen, the choice of the main camera, draw order by sorting layer, and the properties of
 * materials, sprites and lines. Cameras and renderers are components on scene objects, found
 * through static lists such as Camera::allCameras and Renderer::DrawList, so creating,
 * deactivating or reconfiguring one changes what those lists return. Layer names and their order
 * are shared by all renderers, and tests set them before assigning layers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

using namespace engine;

namespace {

class Render : public testing_support::CleanWorld {};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Render, OrthographicCameraMapsWorldToViewportAndScreenAndBack) {
    Device::SetScreenSize(720, 1280);
    auto* o = SceneObject::Create("camera");
    auto* cam = o->AddComponent<Camera>();
    cam->SetOrthographicSize(6.4f);  // 12.8 units high, 7.2 wide
    o->SetPosition({10, 20, -10});

    // The z of a viewport or screen point is the distance in front of the camera: 0 - (-10) = 10.
    ExpectNear(cam->WorldToViewportPoint({10, 20, 0}), {0.5f, 0.5f, 10});
    ExpectNear(cam->WorldToViewportPoint({10 + 3.6f, 20 + 6.4f, 0}), {1, 1, 10});
    // Half the width to the left is the screen's left edge, x = 0; the camera's own height is the
    // middle, 640; the depth is 5 + 10 = 15.
    ExpectNear(cam->WorldToScreenPoint({10 - 3.6f, 20, 5}), {0, 640, 15});

    // The way back needs the depth kept in z, and works for points far outside the view too.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{12.5f, 17.25f, 3}, Vec3{-100, 40, 1}}) {
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
    }

    // A rotated camera and a half-screen viewport rectangle.
    o->SetEulerAngles({0, 0, 90});
    cam->SetRect({0.5f, 0, 0.5f, 1});
    // The rectangle starts at half the width, so its lower left corner is at 0.5 * 720 = 360.
    ExpectNear(cam->ViewportToScreenPoint({0, 0, 0}), {360, 0, 0});
    const Vec3 p{11, 22, 0};
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
    // Screen size changes reach the camera.
    Device::SetScreenSize(1080, 1920);
    // Half of the new width, 1080, without touching the camera.
    EXPECT_EQ(cam->pixelWidth(), 540);
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
}

TEST_F(Render, MainCameraIsTheActiveOneMarkedMain) {
    auto* a = SceneObject::Create("a")->AddComponent<Camera>();
    auto* b = SceneObject::Create("b")->AddComponent<Camera>();
    // Two active cameras exist, but neither is marked, and no other camera is taken instead.
    EXPECT_EQ(Camera::main(), nullptr);
    b->SetMain(true);
    a->SetDepth(5);
    EXPECT_EQ(Camera::main(), b);
    // The list is ordered by depth, not creation: a was created first but its depth of 5 puts it
    // behind b.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a}));
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(Render, RenderersDrawByLayerThenOrderThenCreation) {
    ASSERT_TRUE(SortingLayer::Configure({"Background", "Default", "Character", "Effect"}).ok());
    struct Spec {
        const char* name;
        const char* layer;
        int order;
    };
    // The layer outweighs the order within it: "sky" has order 100 and is still drawn first, "fx"
    // has -5 and comes last. "hero" and "hero2" tie in both, so the one created earlier is drawn
    // first.
    const std::vector<Spec> specs{{"fx", "Effect", -5},        {"hero", "Character", 2},
                                  {"monster", "Character", 1}, {"sky", "Background", 100},
                                  {"plain", "Default", 0},     {"hero2", "Character", 2}};
    for (const auto& s : specs) {
        auto* r = SceneObject::Create(s.name)->AddComponent<SpriteRenderer>();
        r->SetSortingLayerName(s.layer);
        r->SetSortingOrder(s.order);
    }
    std::vector<std::string> order;
    for (Renderer* r : Renderer::DrawList()) order.push_back(r->name());
    EXPECT_EQ(order, (std::vector<std::string>{"sky", "plain", "monster", "hero", "hero2", "fx"}));

    // Ids stay with their names when the list is reordered.
    const int32_t fx = SortingLayer::NameToID("Effect");
    ASSERT_TRUE(SortingLayer::Configure({"Effect", "Background", "Default", "Character"}).ok());
    EXPECT_EQ(SortingLayer::NameToID("Effect"), fx);
    // Drawing follows a layer's place in the current list, not its id, so "fx" moves to the front
    // although its id is unchanged.
    EXPECT_EQ(Renderer::DrawList().front()->name(), "fx");

    // An unknown name falls back to Default with a warning.
    auto* stray = SceneObject::Create("stray")->AddComponent<SpriteRenderer>();
    stray->SetSortingLayerName("Nope");
    EXPECT_EQ(stray->sortingLayerID(), 0);
    EXPECT_EQ(stray->sortingLayerName(), "Default");
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "Nope"));
    stray->gameObject()->SetActive(false);
    // The stray's object is inactive, so the draw list holds just the six from specs.
    EXPECT_EQ(Renderer::DrawList().size(), specs.size());
}

TEST_F(Render, BadLayerListsAreRefusedAndChangeNothing) {
    ASSERT_TRUE(SortingLayer::ConfigureFromJson(R"({"layers": ["Back", "Front"]})").ok());
    // In order: broken JSON, an object without "layers", a name that is not text, a repeated name,
    // an empty name, and a value that is no list.
    for (const char* bad : {"[", R"({"layer": []})", R"(["a", 3])", R"(["a", "a"])", R"(["a", ""])", "42"}) {
        auto s = SortingLayer::ConfigureFromJson(bad);
        EXPECT_FALSE(s.ok()) << bad;
        EXPECT_FALSE(s.error().empty());
    }
    // "Default" was not in the accepted list and has been put in front. The refused lists have
    // left these names as they were.
    EXPECT_EQ(SortingLayer::LayerNames(), (std::vector<std::string>{"Default", "Back", "Front"}));

    // From a resource file.
    std::filesystem::create_directories(TempDir() / "res/Settings");
    std::ofstream(TempDir() / "res/Settings/Layers.json") << R"(["Shadow", "Default", "Character"])";
    std::ofstream(TempDir() / "res/Settings/Broken.json") << R"(["Shadow", 1])";
    resources::SetRoot(TempDir() / "res");
    // The resource is named relative to the root and without its .json ending. "Default" is listed
    // here, so it keeps its place and "Character" has the value 2.
    ASSERT_TRUE(SortingLayer::ConfigureFromResource("Settings/Layers").ok());
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(SortingLayer::NameToID("Character")), 2);
    EXPECT_FALSE(SortingLayer::ConfigureFromResource("Settings/Broken").ok());
    EXPECT_FALSE(SortingLayer::ConfigureFromResource("Settings/Missing").ok());
    EXPECT_EQ(SortingLayer::LayerNames(), (std::vector<std::string>{"Shadow", "Default", "Character"}));
}

TEST_F(Render, OwnMaterialIsACopyOfTheShared) {
    auto shared = std::make_shared<Material>("Lane");
    shared->SetFloat("_Glow", 0.5f);
    auto* a = SceneObject::Create("a")->AddComponent<LineRenderer>();
    auto* b = SceneObject::Create("b")->AddComponent<LineRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() gives the renderer a copy of its own, and later calls return that same
    // copy, so both changes add up. The shared material, and b through it, keep their values.
    a->material().SetMainTextureOffset({0.25f, 0});
    a->material().SetFloat("_Glow", 2);
    EXPECT_EQ(a->material().mainTextureOffset(), (Vec2{0.25f, 0}));
    EXPECT_FLOAT_EQ(a->material().GetFloat("_Glow"), 2);
    EXPECT_EQ(shared->mainTextureOffset(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(a->material().name(), "Lane (Instance)");
    EXPECT_EQ(b->material().mainTextureScale(), (Vec2{1, 1}));
}

TEST_F(Render, SpriteAndLineRendererState) {
    auto sprite = std::make_shared<Sprite>(Sprite{"gold", "UI", {64, 32}, Color::white()});
    auto* s = SceneObject::Create("s")->AddComponent<SpriteRenderer>();
    s->SetSprite(sprite);
    // Until a size is set, it is the sprite's own. In Tiled mode the renderer's size replaces it.
    EXPECT_EQ(s->size(), (Vec2{64, 32}));
    s->SetDrawMode(SpriteDrawMode::Tiled);
    s->SetSize({300, 32});
    EXPECT_EQ(s->size(), (Vec2{300, 32}));
    s->SetAlpha(0.25f);
    EXPECT_EQ(s->color(), (Color{1, 1, 1, 0.25f}));

    auto* line = SceneObject::Create("l")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {3, 4, 0});
    // With two positions the valid indexes are 0 and 1. Index 2 is refused with one logged error,
    // and neither grows the line nor changes a point.
    line->SetPosition(2, {9, 9, 9});
    EXPECT_EQ(line->GetPosition(1), (Vec3{3, 4, 0}));
    EXPECT_EQ(line->positionCount(), 2u);
    EXPECT_EQ(Log().Count(log::Level::Error), 1u);
    line->SetStartWidth(2);
    line->SetEndWidth(4);
    line->SetWidthMultiplier(0.5f);
    // The width runs evenly from start to end and is then multiplied: halfway between 2 and 4 is
    // 3, times 0.5 gives 1.5.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 1.5f);
}

}  // namespace
