/*
 * Measures two helpers against the engine clock: one that keeps particles moving when the time
 * scale slows or stops the game, and one that scrolls a texture with scaled time. The cases run
 * fixed frames of 0.1 s and compare the particle time or texture offset with values worked out by
 * hand. The particle cases loop over settings and reset the world at the start of each round.
 */
#include <memory>

#include "core/UVScrollHelper.h"
#include "core/UnscaledTimeParticle.h"
#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::Time;

class SmallComponents : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

TEST_F(SmallComponents, UnscaledTimeParticleAddsWhatTheTimeScaleTakesAway) {
    struct Case {
        float scale;
        float advancePerFrame;  // in real frame times
    };
    // The component adds the distance between the scale and 1 to the scaled advance: 0.5 + 0.5 =
    // 1, but above 1 it adds as well, so 1.5 + 0.5 = 2.
    for (const Case& tc : {Case{0.0f, 1.0f}, Case{0.5f, 1.0f}, Case{1.0f, 1.0f}, Case{1.5f, 2.0f}}) {
        SCOPED_TRACE(tc.scale);
        engine::world::Reset();
        engine::ParticleSystem::Settings looping;
        // Long enough for time() not to wrap within the test.
        looping.duration = 1000.0f;
        auto* fx = engine::SceneObject::Create("fx");
        auto* ps = engine::SceneObject::Create("burst", fx)->AddComponent<engine::ParticleSystem>(looping);
        fx->AddComponent<UnscaledTimeParticle>();
        driver.RunFrame(0.1f);
        Time::SetTimeScale(tc.scale);
        const float before = ps->time();
        driver.RunFrames(10, 0.1f);
        EXPECT_NEAR(ps->time() - before, tc.advancePerFrame * 1.0f, 1e-4);
    }
}

TEST_F(SmallComponents, UnscaledTimeParticleCollectsAgainOnlyWhenAsked) {
    engine::ParticleSystem::Settings looping;
    looping.duration = 1000.0f;
    for (bool again : {false, true}) {
        SCOPED_TRACE(again);
        engine::world::Reset();
        auto* fx = engine::SceneObject::Create("fx");
        fx->AddComponent<UnscaledTimeParticle>()->_findParticleOnUpdate = again;
        // Created after the component has gathered its systems, so it is found only if the search
        // is repeated on update.
        auto* late = engine::SceneObject::Create("late", fx)->AddComponent<engine::ParticleSystem>(looping);
        Time::SetTimeScale(0.0f);
        driver.RunFrames(10, 0.1f);
        EXPECT_NEAR(late->time(), again ? 1.0f : 0.0f, 1e-4);
    }
}

TEST_F(SmallComponents, UVScrollHelperFollowsScaledTimeOnEachRenderersOwnMaterial) {
    auto shared = std::make_shared<engine::Material>("water");
    auto make = [&](engine::Vec2 speed) {
        auto* o = engine::SceneObject::Create("strip");
        auto* r = o->AddComponent<engine::Renderer>();
        r->SetSharedMaterial(shared);
        o->AddComponent<UVScrollHelper>()->scrollSpeed = speed;
        return r;
    };
    auto* forward = make({0.5f, 0.0f});
    auto* backward = make({-0.5f, 0.25f});
    driver.RunFrames(20, 0.1f);
    Time::SetTimeScale(0.0f);  // scaled time stands still at 2 s ...
    driver.RunFrames(5, 0.1f);
    Time::SetTimeScale(2.0f);  // ... then runs double: 3 s after five more frames
    driver.RunFrames(5, 0.1f);
    ASSERT_NEAR(Time::time(), 3.0, 1e-4);
    // Offsets are speed times time with whole turns dropped and the sign kept: 0.5 * 3 = 1.5 gives
    // 0.5, -1.5 gives -0.5, and 0.25 * 3 stays 0.75.
    EXPECT_NEAR(forward->material().mainTextureOffset().x, 0.5f, 1e-4);
    EXPECT_NEAR(backward->material().mainTextureOffset().x, -0.5f, 1e-4);
    EXPECT_NEAR(backward->material().mainTextureOffset().y, 0.75f, 1e-4);
    EXPECT_EQ(shared->mainTextureOffset().x, 0.0f);
}

}  // namespace
