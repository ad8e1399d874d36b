// A trail is drawn as a strip behind its object, under the object's own picture.
#include <gtest/gtest.h>

#include <cmath>

#include "WindowFixture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::SceneObject;

// 0.04 is about 10 steps of 255 per channel; alpha is not compared.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
}

class WindowTrail : public testing_support::WindowWorld {};

TEST_F(WindowTrail, AMovingIconLeavesAStripBehindItThatFadesAway) {
    auto* ui = SceneObject::Create("Overlay");
    ui->AddComponent<engine::Canvas>();
    auto* comet = SceneObject::Create("Comet", ui);
    comet->AddComponent<engine::Image>()->SetColor({0, 0, 1, 1});
    engine::RectTransform::Of(comet)->SetSizeDelta({40, 40});
    auto* trail = comet->AddComponent<engine::TrailRenderer>();
    // The six moves below take 0.3 s, so the first point is still alive when the frame is read.
    trail->SetTime(0.5f);
    trail->SetStartWidth(20);
    // Equal widths keep the strip 20 wide throughout, 10 either side of y 640, so y 600 lies
    // outside it.
    trail->SetEndWidth(20);
    trail->SetStartColor({1, 0, 0, 1});
    trail->SetEndColor({1, 0, 0, 1});

    // Across the middle of the screen, left to right.
    for (float x = 100; x <= 600; x += 100) {
        comet->SetPosition({x, 640, 0});
        driver.RunFrame(0.05f);
    }
    auto frame = Frame();
    // 350 falls between the stops at 300 and 400, and the icon, now covering 580 to 620, is far
    // away: red here can only come from the strip joining those points.
    EXPECT_TRUE(Near(frame.At(350, 640), {1, 0, 0, 1})) << "the strip lies where it passed";
    EXPECT_TRUE(Near(frame.At(600, 640), {0, 0, 1, 1})) << "the icon is drawn over its trail";
    EXPECT_FALSE(Near(frame.At(350, 600), {1, 0, 0, 1})) << "as wide as it was told";

    // Twenty frames of 0.05 s make 1 s, twice the trail's time, with the icon standing still so
    // that no new stretch is laid.
    for (int i = 0; i < 20; ++i) driver.RunFrame(0.05f);
    frame = Frame();
    EXPECT_FALSE(Near(frame.At(350, 640), {1, 0, 0, 1})) << "gone once its points aged out";
}

}  // namespace
