#include "core/SelfDeactive.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::Time;

class SelfDeactiveTest : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

TEST_F(SelfDeactiveTest, CountsRealTimeFromEachActivation) {
    auto* instant = engine::SceneObject::Create("instant");
    instant->AddComponent<SelfDeactive>();  // _delay 0
    driver.RunFrame(0.0f);
    EXPECT_TRUE(instant->activeSelf());  // no time has passed yet
    driver.RunFrame(0.1f);
    EXPECT_FALSE(instant->activeSelf());

    // Activated while the game is paused: still gone a little over 2 s of real time later.
    Time::SetTimeScale(0.0f);
    auto* fx = engine::SceneObject::Create("fx");
    fx->SetActive(false);
    fx->AddComponent<SelfDeactive>()->_delay = 2.0f;
    fx->SetActive(true);
    driver.RunFrames(19, 0.1f);
    EXPECT_TRUE(fx->activeSelf());
    driver.RunFrames(2, 0.1f);
    EXPECT_FALSE(fx->activeSelf());

    // Every activation starts the full delay again.
    fx->SetActive(true);
    driver.RunFrames(19, 0.1f);
    EXPECT_TRUE(fx->activeSelf());
    driver.RunFrames(2, 0.1f);
    EXPECT_FALSE(fx->activeSelf());
}

}  // namespace
