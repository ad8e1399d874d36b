/*
 * Tests scene components that mirror parts of an effect, hold a particle renderer to its sorting
 * order and size a camera, and a debug log that stays silent. Work done once per frame is driven
 * by TestDriver, so its results are checked only after RunFrame.
 */
#include "core/EffectHelpers.h"
#include "core/EditorDebug.h"
#include "core/ParticleSystemRenderer.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

class EffectHelpersTest : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

TEST_F(EffectHelpersTest, FlipSetsAndResets) {
    auto* effect = engine::SceneObject::Create("Effect");
    auto* part = engine::SceneObject::Create("Part", effect);
    auto* skill = effect->AddComponent<EffectSkill>();
    // The null entry stands for an empty place in the list; FlipX and ResetFlip must both step
    // over it.
    skill->_trans_childs_for_flipX = {part, nullptr};
    skill->FlipX();
    skill->FlipX();  // sets, never toggles
    EXPECT_EQ(part->localScale(), engine::Vec3(-1, 1, 1));
    skill->ResetFlip();
    EXPECT_EQ(part->localScale(), engine::Vec3::one());
}

TEST_F(EffectHelpersTest, ParticleLayerIsPinned) {
    auto* fx = engine::SceneObject::Create("Fx");
    auto* particles = fx->AddComponent<ParticleSystemRenderer>();
    particles->SetSortingOrder(4);
    // The order to hold is read from the renderer when this component is attached, so
    // SetSortingOrder(4) has to come first.
    auto* fixed = fx->AddComponent<ParticleLayerFixed>();
    EXPECT_EQ(fixed->sortingOrder, 4);
    EXPECT_EQ(fixed->sortingLayerName, "Default");
    driver.RunFrame();
    particles->SetSortingOrder(77);  // moved by other code during the frame
    driver.RunFrame();
    EXPECT_EQ(particles->sortingOrder(), 4);
    engine::DestroyImmediate(particles);
    driver.RunFrame();  // the renderer is gone: nothing to pin
}

TEST_F(EffectHelpersTest, CameraSizeFollowsTheScreenHeight) {
    // Set before the first frame, because the sizer derives the camera size from this height of
    // 2560.
    engine::Device::SetScreenSize(1440, 2560);
    auto* cameraObject = engine::SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<PixelPerfactCameraSizer>();
    driver.RunFrame();
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 1.0f);
}

TEST_F(EffectHelpersTest, DebugLogWritesNothing) {
    EditorDebug::Log("text");
    // A null text and a failed assertion must pass without a crash and without a log entry.
    EditorDebug::LogError(nullptr);
    EditorDebug::LogException(std::runtime_error("x"));
    EditorDebug::Assert(false);
    EXPECT_TRUE(Log().Entries().empty());
}

}  // namespace
