/*
 * Stages a small battle scene, advances it by chosen frame lengths and reads back what a player
 * would see: where the camera stands, how opaque the fade is, which layer a sprite draws on and
 * when a timed effect goes away. The camera tests share one CameraManager built over an
 * initialised lane, while the backdrop tests start from a bare battle world and build what they
 * need. Set-up calls take effect at once, but movement, fades and timers advance only as the
 * driver runs frames, so the order of set-up, run and check matters.
 */
#include <cmath>
#include <string>

#include "BattleFixture.h"
#include "battle/Background.h"
#include "battle/CameraManager.h"
#include "battle/EffectTimers.h"
#include "core/ParticleSystemRenderer.h"
#include "core/ResourceManager.h"
#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

namespace {

namespace res = engine::resources;

class BattleCamera : public battle_test::BattleWorld {
protected:
    // The base world comes first, then the anchors, then the lane's Init, so that the lane is
    // complete before the camera that follows heroes along it exists.
    void SetUp() override {
        BattleWorld::SetUp();
        LaneAnchors();  // the lane ends at 8.0 + 0.4 after a stage init
        MakeLane()->Init(nullptr, false);
        camera = engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>();
    }
    CameraManager* camera = nullptr;
};

// The size is half the view height and never drops below 3.2. At 1080x2400 a width of 3.6 needs a
// height of 3.6 * 2400 / 1080 = 8, so the size is 4; at 1440x1920 the same sum gives only 2.4 and
// 3.2 stays. A canvas of 1600 over a panel of 1280 leaves 320 / 1600 = 0.2 of the view height of
// 8, which lifts the top by 1.6 to 4.25.
TEST_F(BattleCamera, SizeAndTopEdgeFollowTheScreensShape) {
    struct Case {
        float w, h, canvasH, panelH;
        float size, top;
    };
    const Case cases[] = {
        {1080, 1920, 1280, 1280, 3.2f, 2.65f},                    // the reference shape
        {1440, 1920, 1280, 1280, 3.2f, 2.65f},                    // wider
        {1080, 2400, 1280, 1280, 4.0f, 2.65f},                    // narrower: width kept at 3.6
        {1080, 2400, 1600, 1280, 4.0f, 4.0f * 0.2f * 2 + 2.65f},  // narrower with a taller canvas
        {0, 1920, 1280, 1280, 3.2f, 2.65f},                       // no width: no division by it
        {1080, 0, 1280, 1280, 3.2f, 2.65f},
    };
    for (const auto& c : cases) {
        const auto fit = CameraManager::FitScreen(c.w, c.h, 720, 1280, c.canvasH, c.panelH);
        EXPECT_NEAR(fit.size, c.size, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.top, c.top, 1e-4) << c.w << "x" << c.h;
        EXPECT_TRUE(std::isfinite(fit.size));
    }
}

TEST_F(BattleCamera, InitPlacesTheCamerasAndAHiddenFade) {
    // The reference shape is set before Init, because the sizes and positions expected below
    // follow from it.
    engine::Device::SetScreenSize(1080, 1920);
    ResourceManager::Instance();
    camera->Init();
    for (auto* cam : {camera->pMainCamera(), camera->pBlackCamera(), camera->pLowPowerCamera()}) {
        EXPECT_FLOAT_EQ(cam->orthographicSize(), 3.2f);
        // Half the view's width of 3.6 puts its left edge on the rig's own x. The y below is the
        // top edge less the size, 2.65 - 3.2 = -0.55.
        EXPECT_NEAR(cam->gameObject()->localPosition().x, 1.8f, 1e-5);
        EXPECT_NEAR(cam->gameObject()->localPosition().y, -0.55f, 1e-5);
    }
    EXPECT_TRUE(camera->pMainCamera()->gameObject()->activeSelf());
    EXPECT_FALSE(camera->pBlackCamera()->gameObject()->activeSelf());
    EXPECT_FALSE(camera->pLowPowerCamera()->gameObject()->activeSelf());
    auto* fade = camera->pFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->gameObject()->name(), "Fade");
    EXPECT_NE(fade->sprite(), nullptr);  // the in-game atlas's "White"
    EXPECT_EQ(fade->sortingLayerID(), SortingLayers::_fadeInOut);
    EXPECT_EQ(fade->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(fade->gameObject()->position().x, 2.0f);
    camera->Init();  // a second set-up replaces the fade
    driver.RunFrame();
    EXPECT_EQ(camera->gameObject()->FindBreadthFirst("Fade"), camera->pFade()->gameObject());

    // Low power disables the two normal cameras as components but switches the third through its
    // object. The black camera's object was inactive from the start, so only its enabled flag can
    // show the change.
    camera->SetLowPower(true);
    EXPECT_FALSE(camera->pMainCamera()->enabled());
    EXPECT_FALSE(camera->pBlackCamera()->enabled());
    EXPECT_TRUE(camera->pLowPowerCamera()->gameObject()->activeSelf());
    camera->SetLowPower(false);
    EXPECT_TRUE(camera->pMainCamera()->enabled());
    EXPECT_FALSE(camera->pLowPowerCamera()->gameObject()->activeSelf());
}

// The rig stands at the leader's x less half the view, 1.8, held between 0 and the lane's width
// less the view's 3.6. On a lane of 8, a leader at 1 gives -0.8 and so 0, one at 5 gives 3.2, and
// one at 12 gives 10.2, which is cut to 4.4.
TEST_F(BattleCamera, FollowKeepsTheLeaderInTheMiddleUntilTheLaneEnds) {
    HeroManager* heroes = Heroes();
    camera->FollowHero();  // no hero: the rig stays
    EXPECT_EQ(camera->pTrans()->position().x, 0.0f);
    MakeLane()->ChangeWidth(8.0f);
    Hero* leader = HeroAt(0);
    Hero* behind = HeroAt(0);
    heroes->pPlayers()[0] = leader;
    // A partner slot is filled besides a player slot because the leader is whoever is furthest
    // along, whichever of the two lists holds him.
    heroes->pInfinityPartners()[2] = behind;
    struct Case {
        float x;
        float rig;
    };
    const Case cases[] = {{1.0f, 0.0f}, {5.0f, 3.2f}, {12.0f, 4.4f}};
    for (const auto& c : cases) {
        leader->pPos({c.x, 0, 0.2f});
        behind->pPos({c.x - 0.5f, 0, 0.2f});
        camera->FollowHero();
        EXPECT_NEAR(camera->pTrans()->position().x, c.rig, 1e-5) << c.x;
    }
    // A partner ahead leads; a lane narrower than the view puts the rig left of 0.
    behind->pPos({6.0f, 0, 0.2f});
    leader->pPos({1.0f, 0, 0.2f});
    camera->FollowHero();
    EXPECT_NEAR(camera->pTrans()->position().x, 4.2f, 1e-5);
    // The upper limit becomes 3.0 - 3.6 = -0.6 and wins over the lower limit of 0. With the two
    // limits applied the other way round the rig would stop at 0.
    MakeLane()->ChangeWidth(3.0f);
    camera->FollowHero();
    EXPECT_NEAR(camera->pTrans()->position().x, -0.6f, 1e-5);
    camera->InitPosition();
    EXPECT_EQ(camera->pTrans()->position().x, 0.0f);
}

TEST_F(BattleCamera, FadesRunOnRealTimeAndEndHiddenAfterAFadeIn) {
    camera->Init();
    auto* fade = camera->pFade();
    engine::Time::SetTimeScale(0);  // fades run while the game is paused
    camera->DoFadeOut(0.5f);
    EXPECT_TRUE(fade->gameObject()->activeSelf());
    // Halfway through the fade the alpha is only held between wide bounds, so the test does not
    // depend on the exact curve.
    driver.RunFor(0.25, 0.05f);
    EXPECT_GT(fade->alpha(), 0.2f);
    EXPECT_LT(fade->alpha(), 0.9f);
    // Called while the fade-out is still running: the fade-in must take over from it and start at
    // 1, not at the partial alpha reached so far.
    camera->DoFadeIn(0.5f);  // at once: from opaque black
    EXPECT_EQ(fade->alpha(), 1.0f);
    driver.RunFor(0.6, 0.05f);
    EXPECT_FALSE(fade->gameObject()->activeSelf());
    EXPECT_NEAR(fade->alpha(), 0.0f, 1e-5);

    // A duration of 0 takes effect inside the call, so the alpha is checked before a frame has
    // run.
    camera->DoFadeOut(0);
    EXPECT_EQ(fade->alpha(), 1.0f);
    EXPECT_TRUE(fade->gameObject()->activeSelf());
    driver.RunFrames(3);
    EXPECT_TRUE(fade->gameObject()->activeSelf());  // stays opaque
    camera->DoFadeIn(0);
    EXPECT_FALSE(fade->gameObject()->activeSelf());
}

// Eight frames of 0.05 s cover 0.4 s of a 0.5 s shake, so the samples are taken while it is still
// running. The second and third arguments bound the offset in x and y.
TEST_F(BattleCamera, AShakeFadesOutAndPutsTheContainerBack) {
    camera->Shake(0.5f, 0.2f, 0.1f);
    // A single sample may lie close to 0, so the largest one is kept to prove that the container
    // moved at all.
    float largestX = 0;
    for (int i = 0; i < 8; ++i) {
        driver.RunFrame(0.05f);
        const auto p = camera->pContainer()->localPosition();
        EXPECT_LE(std::fabs(p.x), 0.2f);
        EXPECT_LE(std::fabs(p.y), 0.1f);
        largestX = std::max(largestX, std::fabs(p.x));
    }
    EXPECT_GT(largestX, 0.0f);
    camera->Shake(0.2f, 0.5f, 0.5f);  // a new shake replaces the running one
    // Longer than the new shake's 0.2 s and than the 0.1 s the first one had left, so an offset
    // still there would come from a shake that failed to restore the container.
    driver.RunFor(0.5, 0.05f);
    EXPECT_EQ(camera->pContainer()->localPosition().x, 0.0f);
    EXPECT_EQ(camera->pContainer()->localPosition().y, 0.0f);
}

class BattleBackdrop : public battle_test::BattleWorld {};

TEST_F(BattleBackdrop, SeventeenLayersAreRegisteredInDrawingOrder) {
    const auto names = engine::SortingLayer::LayerNames();
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names.front(), "Default");
    EXPECT_EQ(names.back(), "FadeInOut");
    EXPECT_EQ(engine::SortingLayer::IDToName(SortingLayers::_inGameText), "InGameText");
    EXPECT_EQ(SortingLayers::ID("Background_Front"), SortingLayers::_background_front);
    // Drawing order is compared through the layer values, since an ID only identifies a layer and
    // its size is no promise of order.
    EXPECT_LT(engine::SortingLayer::GetLayerValueFromID(SortingLayers::_background),
              engine::SortingLayer::GetLayerValueFromID(SortingLayers::_character));
    EXPECT_LT(engine::SortingLayer::GetLayerValueFromID(SortingLayers::_character),
              engine::SortingLayer::GetLayerValueFromID(SortingLayers::_inGameText));
    EXPECT_EQ(SortingLayers::ID("Nope"), 0);
}

TEST_F(BattleBackdrop, AControllerTakesLayerAndOrderForItsWholeObject) {
    auto* root = engine::SceneObject::Create("Box");
    auto* a = root->AddComponent<engine::SpriteRenderer>();
    auto* child = engine::SceneObject::Create("Glow", root);
    auto* b = child->AddComponent<ParticleSystemRenderer>();
    // The child is switched off before the controller is added, so the controller has to reach
    // renderers on inactive objects too.
    child->SetActive(false);
    root->AddComponent<SortingLayerController>();
    Utils::SetSortingLayer(root, SortingLayers::_mapObject, 3);
    EXPECT_EQ(a->sortingLayerID(), SortingLayers::_mapObject);
    EXPECT_EQ(b->sortingLayerID(), SortingLayers::_mapObject);
    EXPECT_EQ(b->sortingOrder(), 3);
    // Without an order argument only the layer changes; the order 3 given before must survive.
    Utils::SetSortingLayer(root, SortingLayers::_effect);
    EXPECT_EQ(a->sortingLayerID(), SortingLayers::_effect);
    EXPECT_EQ(a->sortingOrder(), 3);
}

TEST_F(BattleBackdrop, LayersScrollWithTheCameraAndTheirTexture) {
    auto* rig = engine::SceneObject::Create("Rig")->AddComponent<CameraManager>();
    auto* bg = engine::SceneObject::Create("Bg");
    auto* back = engine::SceneObject::Create("Back", bg);
    auto* front = engine::SceneObject::Create("Front", bg);
    auto* backSprite = back->AddComponent<engine::SpriteRenderer>();
    auto* frontSprite = front->AddComponent<engine::SpriteRenderer>();
    bg->AddComponent<Background>(std::vector<engine::SceneObject*>{back},
                                 std::vector<engine::SceneObject*>{front}, 4);
    EXPECT_EQ(backSprite->sortingLayerID(), SortingLayers::_background);
    EXPECT_EQ(frontSprite->sortingLayerID(), SortingLayers::_background_front);
    // The scroller measures from where its object stands, so the object is placed before the
    // component is added.
    front->SetPosition({1, 2, 0});
    front->AddComponent<Background_Scroller>(0.25f);
    back->AddComponent<Background_UV>(0.3f);
    // The offset grows by 0.3 * 0.5 = 0.15 in the next frame and wraps at 1: 0.9 + 0.15 = 1.05
    // becomes 0.05.
    backSprite->material().SetMainTextureOffset({0.9f, 0});
    driver.RunFrame(0.5f);
    EXPECT_NEAR(backSprite->material().mainTextureOffset().x, 0.05f, 1e-5);
    rig->pTrans()->SetPosition({4, 0, 0});
    // A frame of no length leaves only the rig's move to act. With a factor of 0.25 the layer goes
    // along for the other 0.75 of it: 1 + 4 * 0.75 = 4, while y is untouched.
    driver.RunFrame(0.0f);
    EXPECT_NEAR(front->position().x, 1 + 4 * 0.75f, 1e-5);
    EXPECT_NEAR(front->position().y, 2.0f, 1e-5);
}

// The ball covers 3.5 in 1.4 s, a speed of 2.5, or 0.25 for a frame of 0.1 s. It turns in the
// first frame that carries it beyond 3.5, so it can overshoot by one step, to 3.75 at most.
TEST_F(BattleBackdrop, ADecorationSwingsAlongItsOwnDepthAxis) {
    auto* ball = engine::SceneObject::Create("Ball");
    auto* swing = ball->AddComponent<Balls_Moving_SC>();
    driver.RunFrame(0.0f);  // started at the origin
    driver.RunFor(1.4, 0.1f);
    EXPECT_NEAR(ball->position().z, 3.5f, 1e-3);
    EXPECT_EQ(swing->mult, 1.0f);
    driver.RunFor(0.2, 0.1f);  // past 3.5 from the start: it turns back
    EXPECT_EQ(swing->mult, -1.0f);
    EXPECT_LT(ball->position().z, 3.75f + 1e-3);
    ball->SetEulerAngles({0, 90, 0});  // its own axis now points along x
    const float x = ball->position().x;
    driver.RunFrame(0.1f);
    EXPECT_NE(ball->position().x, x);
}

TEST_F(BattleBackdrop, TimersSwitchOffPoolOrDestroyTheirObject) {
    // The template is registered for this test alone and removed again below, so later tests do
    // not find it.
    res::RegisterTemplate("Effects/Test/Timed",
                          [](engine::SceneObject& root) { root.AddComponent<SelfDespawn>(0.5f); });
    auto* resources = ResourceManager::Instance();
    auto* pooled = resources->SpawnGbj("Effects/Test/Timed", nullptr, true);
    engine::Time::SetTimeScale(0);  // unscaled time
    driver.RunFor(0.4, 0.1f);
    EXPECT_TRUE(pooled->activeSelf());
    // Now 0.7 s of real time have passed against a life of 0.5 s. The pooled object is switched
    // off and hung under the resource manager instead of being destroyed, which is why the pointer
    // can still be read.
    driver.RunFor(0.3, 0.1f);
    EXPECT_FALSE(pooled->activeSelf());
    EXPECT_EQ(pooled->parent(), resources->pTrans());
    engine::Time::SetTimeScale(1);
    res::UnregisterTemplate("Effects/Test/Timed");

    auto* sprite = engine::SceneObject::Create("Spark")->AddComponent<engine::SpriteRenderer>();
    auto* spark = sprite->gameObject();
    // A fade of 0.4 s that ends with the life of 1.0 s begins at 0.6 s, so at 0.7 s the sprite is
    // still more than half opaque.
    spark->AddComponent<AutoDeactive>(AutoDeactive::Setup{false, 1.0f, true, 0.4f, {sprite}});
    driver.RunFor(0.7, 0.05f);
    EXPECT_GT(sprite->alpha(), 0.5f);
    EXPECT_TRUE(spark->activeSelf());
    driver.RunFor(0.4, 0.05f);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_LT(sprite->alpha(), 0.1f);

    auto* burst = engine::SceneObject::Create("Burst");
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    // A looping system would not end by itself. Without the loop the last particle is gone by 0.3
    // + 0.2 = 0.5 s, between the two checks below.
    particles->SetLoop(false);
    particles->SetDuration(0.3f);
    particles->SetStartLifetime(0.2f);
    burst->AddComponent<AutoDespawn>();
    driver.RunFor(0.2, 0.05f);
    EXPECT_TRUE(burst->activeSelf());
    driver.RunFor(1.0, 0.05f);
    EXPECT_FALSE(burst->activeSelf());

    auto* doomed = engine::SceneObject::Create("Doomed");
    doomed->AddComponent<SelfDestruct>(0.5f);
    // The object is really destroyed here, so the raw pointer must not be used after the run; the
    // Ref turns false instead.
    engine::Ref<engine::SceneObject> ref(doomed);
    driver.RunFor(0.6, 0.05f);
    EXPECT_FALSE(ref);
}

}  // namespace
