// The glow is drawn around its object, behind it, as far out as its factor says.
#include <gtest/gtest.h>

#include <cmath>

#include "WindowFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGlow.h"

namespace {

using engine::Color;
using engine::SceneObject;

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
}

class WindowGlow : public testing_support::WindowWorld {};

TEST_F(WindowGlow, AFullGlowRingsTheObjectAndNoneLeavesTheBackground) {
    auto* cam = SceneObject::Create("Camera");
    cam->SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(6.4f);
    camera->SetBackgroundColor({0, 0, 0, 1});
    camera->SetMain(true);
    auto* ui = SceneObject::Create("Overlay");
    ui->AddComponent<engine::Canvas>();
    ui->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0);
    auto* anvil = SceneObject::Create("Anvil", ui);
    anvil->AddComponent<engine::Image>()->SetColor({0, 0, 1, 1});
    engine::RectTransform::Of(anvil)->SetSizeDelta({100, 100});
    auto* glow = anvil->AddComponent<engine::UIGlow>();
    glow->SetColor({1, 0, 0, 1});
    glow->SetSpread(40);

    // The anvil covers 310..410 across a 720-wide screen; 30 px left of it is in the ring
    // at full glow, and out of it at half (20 px).
    const int32_t ringX = 280, y = 640;
    glow->SetFactor(1);
    auto frame = Frame();
    EXPECT_TRUE(Near(frame.At(ringX, y), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(frame.At(360, y), {0, 0, 1, 1})) << "the object is drawn over its glow";

    glow->SetFactor(0.5f);
    frame = Frame();
    EXPECT_TRUE(Near(frame.At(ringX, y), {0, 0, 0, 1}));
    EXPECT_GT(frame.At(300, y).r, 0.3f) << "closer in, half strength still shows";

    glow->SetFactor(0);
    frame = Frame();
    EXPECT_TRUE(Near(frame.At(300, y), {0, 0, 0, 1}));
}

}  // namespace
