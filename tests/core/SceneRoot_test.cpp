/*
 * Checks the pieces that hold a scene together: the singleton slot, the root that hands out
 * periodic ticks, and the scene load that resets the game. What links these pieces is process-wide
 * state such as the singleton slots, the time scale, the tween list and the event bus. Time moves
 * when the driver runs frames, so the tick test can count exact calls, while the load test runs no
 * frames and sees what LoadScene does within the call itself.
 */
#include <string>
#include <vector>

#include "app/SceneController.h"
#include "app/Scene_Base.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/Singleton.h"
#include "core/TimeScaler.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "fixtures/CleanWorld.h"

namespace {

class Manager : public Singleton<Manager> {};

class SceneRoot : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

TEST_F(SceneRoot, SingletonFollowsTheLastCreatedAndOnlyItClearsTheSlot) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* first = engine::SceneObject::Create("a")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
    auto* second = engine::SceneObject::Create("b")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), second);

    // The stale first one going away leaves the live second one registered.
    engine::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Manager::Instance(), second);
    engine::DestroyImmediate(second);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

struct TickCounts {
    int tick = 0, slow = 0, sec = 0, min = 0, late = 0;
};

class CountingRoot : public Scene_Base {
public:
    // Adding the component already ticks it, before the test has a pointer to it, so the counters
    // are reached through a static that must be set before AddComponent. With it null, the first
    // tick would dereference null.
    static TickCounts* counts;
    void Tick() override { ++counts->tick; }
    void Tick_Slow() override { ++counts->slow; }
    void Tick_Sec1() override { ++counts->sec; }
    void Tick_Min1() override { ++counts->min; }
    void LateTick() override { ++counts->late; }
};
TickCounts* CountingRoot::counts = nullptr;

TEST_F(SceneRoot, TheRootDrivesTheFiveTicksOnRealTimeUntilItIsDestroyed) {
    TickCounts n;
    CountingRoot::counts = &n;
    auto* root = engine::SceneObject::Create("root")->AddComponent<CountingRoot>();
    EXPECT_EQ(Scene_Base::Instance(), root);
    // At once: every tick but the late one.
    EXPECT_EQ(n.tick, 1);
    EXPECT_EQ(n.slow, 1);
    EXPECT_EQ(n.sec, 1);
    EXPECT_EQ(n.min, 1);
    EXPECT_EQ(n.late, 0);

    // 2 s of real time in frames of 1/8 s with the game stopped: the slow, second and minute
    // ticks do not follow the game speed.
    engine::Time::SetTimeScale(0.0f);
    driver.RunFrames(16, 0.125f);
    EXPECT_EQ(n.tick, 17);
    EXPECT_EQ(n.late, 16);
    // 16 frames of 0.125 s make 2 s: one call at the start plus one for every 0.25 s gives 9, and
    // the second tick below gets one at the start plus two, giving 3.
    EXPECT_EQ(n.slow, 1 + 8);
    EXPECT_EQ(n.sec, 1 + 2);
    EXPECT_EQ(n.min, 1);

    engine::DestroyImmediate(root->gameObject());
    EXPECT_EQ(Scene_Base::Instance(), nullptr);
    const TickCounts before = n;
    driver.RunFrames(8, 0.125f);
    EXPECT_EQ(n.tick, before.tick);
    EXPECT_EQ(n.slow, before.slow);
    EXPECT_EQ(n.late, before.late);
    CountingRoot::counts = nullptr;
}

struct Ear : ObserverSystem::Listener {
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++heard; }
    int heard = 0;
};

TEST_F(SceneRoot, LoadSceneResetsInOrderClearsTheBusLastAndKeepsTheTimeScaler) {
    std::vector<std::string> order;
    engine::scene::RegisterScene("2_Game", [&] { order.push_back("build"); });
    // Music is registered first yet runs second, so the order comes from the steps and not from
    // the order of registration.
    SceneController::SetResetStep(SceneController::EResetStep::Music, [&] { order.push_back("music"); });
    float faded = 0.0f;
    bool completed = false;
    engine::tween::To<float>([&] { return faded; }, [&](float v) { faded = v; }, 1.0f, 5.0f).OnComplete([&] {
        completed = true;
    });
    SceneController::SetResetStep(SceneController::EResetStep::Pools, [&] {
        order.push_back("pools");
        EXPECT_EQ(engine::tween::Main().ActiveCount(), 0);  // the tweens went first
        // Still subscribed until every other reset has run.
        EXPECT_NE(ObserverSystem::Handler::Listeners(ObserverSystem::EType::OnLogin), nullptr);
    });

    auto* survivor = engine::SceneObject::Create("app");
    survivor->DontDestroyOnLoad();
    auto* scaler = survivor->AddComponent<TimeScaler>();
    scaler->pDefaultTimeScale(2.0f);
    scaler->Pause(TimeScaler::EPauseOwnerType::Rebirth);
    Ear ear;
    ObserverSystem::Handler::RegListner(&ear, ObserverSystem::EType::OnLogin);

    // Proves that the tween is live before the load; without this, the zero seen inside the Pools
    // step could also mean that it had never started.
    ASSERT_EQ(engine::tween::Main().ActiveCount(), 1);
    SceneController::LoadScene("2_Game");
    EXPECT_EQ(order, (std::vector<std::string>{"pools", "music", "build"}));
    EXPECT_FALSE(completed);  // cleared, not completed
    // The engine's scale goes back to 1 although the surviving scaler keeps its default of 2 and
    // its Rebirth pause.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(TimeScaler::Instance(), scaler);
    EXPECT_TRUE(scaler->GetIsPause(TimeScaler::EPauseOwnerType::Rebirth));
    EXPECT_EQ(scaler->pDefaultTimeScale(), 2.0f);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnLogin());
    EXPECT_EQ(ear.heard, 0);
    EXPECT_EQ(engine::scene::ActiveSceneName(), "2_Game");

    // A scene that does not exist resets nothing.
    order.clear();
    ObserverSystem::Handler::RegListner(&ear, ObserverSystem::EType::OnLogin);
    // Zero serves as a marker: the successful load above put the scale back to 1, so a reset would
    // show here.
    engine::Time::SetTimeScale(0.0f);
    SceneController::LoadScene("9_Missing");
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnLogin());
    EXPECT_EQ(ear.heard, 1);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "9_Missing"));
    // The builder holds order by reference, so it is taken out before that local goes away.
    engine::scene::UnregisterScene("2_Game");
}

}  // namespace
