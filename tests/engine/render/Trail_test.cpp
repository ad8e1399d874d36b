// A trail keeps where its object has been for a while and shows it as a strip.
#include <gtest/gtest.h>

#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::SceneObject;
using engine::TrailRenderer;

class RenderTrail : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        object = SceneObject::Create("Mover");
        trail = object->AddComponent<TrailRenderer>();
        trail->SetTime(0.5f);
        trail->SetMinVertexDistance(0.05f);
    }
    // One frame of 0.1 s after moving the object by dx.
    void Step(float dx) {
        object->SetPosition(object->position() + engine::Vec3{dx, 0, 0});
        driver.RunFrame(0.1f);
    }

    engine::frame::TestDriver driver;
    SceneObject* object = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(RenderTrail, KeepsMovesApartByTheMinimumAndForgetsThemAfterItsTime) {
    Step(0);
    Step(1);
    Step(0.01f);  // too close to the last point: the strip ends at the object itself
    EXPECT_EQ(trail->points().size(), 2u);
    EXPECT_EQ(trail->drawnPointCount(), 3u);
    Step(1);
    ASSERT_EQ(trail->points().size(), 3u);
    EXPECT_FLOAT_EQ(trail->points().front().position.x, 0);
    EXPECT_FLOAT_EQ(trail->points().back().position.x, 2.01f);

    // Standing still, the old points age out; only the object's own point is renewed.
    for (int i = 0; i < 5; ++i) Step(0);
    EXPECT_EQ(trail->points().size(), 1u);
    EXPECT_EQ(trail->drawnPointCount(), 1u) << "a single point is no strip";
    const int64_t lit = trail->drawnFrames();
    Step(0);
    EXPECT_EQ(trail->drawnFrames(), lit);
}

TEST_F(RenderTrail, AShorterTimeDropsEveryOlderPointAtOnceAndKeepsTheRestInOrder) {
    for (int i = 0; i < 4; ++i) Step(1);
    ASSERT_EQ(trail->points().size(), 4u);  // aged 0.3, 0.2, 0.1 and 0 s
    trail->SetTime(0.15f);
    Step(1);  // now 0.4, 0.3, 0.2 and 0.1 s, and a new one
    ASSERT_EQ(trail->points().size(), 2u);
    EXPECT_FLOAT_EQ(trail->points()[0].position.x, 4);
    EXPECT_FLOAT_EQ(trail->points()[1].position.x, 5);
    EXPECT_EQ(trail->drawnPointCount(), 2u);
}

TEST_F(RenderTrail, AgesOnTheClockItIsGivenAndShowsNothingWhenOffOrCleared) {
    Step(0);
    Step(1);
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) driver.RunFrame(0.1f);
    EXPECT_EQ(trail->points().size(), 2u) << "game time stands still";
    trail->SetUseUnscaledTime(true);
    for (int i = 0; i < 10; ++i) driver.RunFrame(0.1f);
    EXPECT_EQ(trail->points().size(), 1u) << "real time goes on; the object's own point is renewed";

    engine::Time::SetTimeScale(1);
    Step(1);
    EXPECT_GE(trail->drawnPointCount(), 2u);
    trail->SetEnabled(false);
    driver.RunFrame(0.1f);
    EXPECT_EQ(trail->drawnPointCount(), 0u);
    trail->SetEnabled(true);
    trail->Clear();
    driver.RunFrame(0.1f);
    EXPECT_EQ(trail->points().size(), 1u) << "no strip back to where it was before";

    trail->SetTime(-3);
    EXPECT_GT(trail->time(), 0.0f);
    EXPECT_FLOAT_EQ(trail->WidthAt(1), trail->startWidth());
    EXPECT_FLOAT_EQ(trail->ColorAt(0).a, trail->endColor().a);
}

TEST_F(RenderTrail, ATrailOffForAWhileTakesPointsAgainOnceBackAndOthersGoOnMeanwhile) {
    auto* other = SceneObject::Create("Other");
    auto* otherTrail = other->AddComponent<TrailRenderer>();
    Step(0);
    Step(1);
    object->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        other->SetPosition(other->position() + engine::Vec3{1, 0, 0});
        driver.RunFrame(0.1f);
    }
    EXPECT_EQ(trail->drawnPointCount(), 0u);
    EXPECT_GE(otherTrail->drawnPointCount(), 2u) << "the other trail records on its own";
    const size_t kept = trail->points().size();
    // Off and on again inside one frame, then moving: it ages and takes points as before.
    object->SetActive(true);
    trail->SetEnabled(false);
    trail->SetEnabled(true);
    Step(1);
    Step(1);
    EXPECT_GE(trail->points().size(), kept + 1);
    EXPECT_GE(trail->drawnPointCount(), 2u);
    engine::DestroyImmediate(other);  // a trail that goes while on leaves the others alone
    Step(1);
    EXPECT_GE(trail->drawnPointCount(), 2u);
}

}  // namespace
