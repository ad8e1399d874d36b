/*
 * Checks how scenes replace each other: a load outside a frame, a load asked for during one, an
 * unknown name and a full world reset. Component destruction, the Game builder and the load
 * listener all write to one event list, so a test can compare the order of the steps as a single
 * sequence. The list belongs to the fixture and is reached through a global that is set before the
 * scenes are registered and cleared after the world is torn down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::SceneObject;
namespace scene = engine::scene;

// Noter::OnDestroy writes through this without a null check, so it must point to a list for as
// long as any Noter can be destroyed.
std::vector<std::string>* g_events = nullptr;

class Noter : public engine::Component {
public:
    explicit Noter(std::string id) : _id(std::move(id)) {}
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override { g_events->push_back(_id + ".OnDestroy"); }

private:
    std::string _id;
};

class SceneLoad : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        g_events = &events;
        scene::RegisterScene("Title", [] { SceneObject::Create("TitleRoot")->AddComponent<Noter>("title"); });
        // The builder runs at each load, not at registration, which is why "build Game" shows up
        // in the middle of the load's events.
        scene::RegisterScene("Game", [this] {
            events.push_back("build Game");
            SceneObject::Create("GameRoot")->AddComponent<Noter>("game");
        });
    }
    void TearDown() override {
        scene::UnregisterScene("Title");
        scene::UnregisterScene("Game");
        CleanWorld::TearDown();
        // Cleared last, so that a Noter destroyed during the base teardown still has a list to
        // write to.
        g_events = nullptr;
    }
    std::vector<std::string> events;
    engine::frame::TestDriver driver;
};

TEST_F(SceneLoad, LoadReplacesTheSceneKeepsSurvivorsAndNotifiesInOrder) {
    ASSERT_TRUE(scene::LoadScene("Title").ok());
    auto* keeper = SceneObject::Create("Keeper");
    SceneObject::Create("child", keeper)->AddComponent<Noter>("kept");
    // Neither keeper nor the first child is marked directly. Both survive because the mark on this
    // child goes to the root and covers everything under it.
    SceneObject::Create("child", keeper)->DontDestroyOnLoad();  // marks its root
    events.clear();

    scene::ScopedLoadListener listener([this](scene::LoadStage stage, std::string_view name) {
        // Indexed by the stage's numeric value, so the names must stay in the order of the
        // LoadStage enumerators.
        static const char* names[] = {"BeforeUnload", "AfterUnload", "AfterLoad"};
        events.push_back(std::string(names[static_cast<int>(stage)]) + " " + std::string(name));
    });
    ASSERT_TRUE(scene::LoadScene("Game").ok());
    // The unload stages carry the outgoing scene's name and AfterLoad the new one's. The absence
    // of "kept.OnDestroy" shows that the surviving hierarchy was not destroyed and rebuilt.
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeUnload Title", "title.OnDestroy", "AfterUnload Title",
                                                "build Game", "AfterLoad Game"}));
    EXPECT_EQ(scene::ActiveSceneName(), "Game");
    EXPECT_EQ(scene::FindObject("TitleRoot"), nullptr);
    EXPECT_NE(scene::FindObject("GameRoot"), nullptr);
    EXPECT_EQ(scene::FindObject("Keeper"), keeper);
    EXPECT_TRUE(keeper->survivesLoad());
}

TEST_F(SceneLoad, UnknownSceneFailsAndChangesNothing) {
    ASSERT_TRUE(scene::LoadScene("Title").ok());
    const auto status = scene::LoadScene("Nowhere");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find("Nowhere"), std::string::npos);
    EXPECT_EQ(scene::ActiveSceneName(), "Title");
    EXPECT_NE(scene::FindObject("TitleRoot"), nullptr);
}

TEST_F(SceneLoad, LoadAskedForDuringAFrameHappensAtItsEnd) {
    ASSERT_TRUE(scene::LoadScene("Title").ok());
    auto* title = scene::FindObject("TitleRoot")->GetComponent<Noter>();
    bool ranAfter = false;
    title->onUpdate = [&] {
        // LoadScene reports success at once although the swap waits. A failed ASSERT here leaves
        // only the lambda, so ranAfter stays false and the check after the frame fails too.
        ASSERT_TRUE(scene::LoadScene("Game").ok());
        EXPECT_TRUE(scene::LoadPending());
        ranAfter = true;  // the caller lives on for the rest of its hook
    };
    driver.RunFrame();
    EXPECT_TRUE(ranAfter);
    EXPECT_FALSE(scene::LoadPending());
    EXPECT_EQ(scene::ActiveSceneName(), "Game");
    EXPECT_EQ(scene::FindObject("TitleRoot"), nullptr);
}

TEST_F(SceneLoad, WorldResetDestroysSurvivorsToo) {
    auto* keeper = SceneObject::Create("Keeper");
    keeper->DontDestroyOnLoad();
    keeper->AddComponent<Noter>("kept");
    // Unlike a scene load, a reset ignores the DontDestroyOnLoad mark, so the keeper's component
    // reports its destruction exactly once.
    engine::world::Reset();
    EXPECT_EQ(scene::ObjectCount(), 0u);
    EXPECT_EQ(events, (std::vector<std::string>{"kept.OnDestroy"}));
    EXPECT_EQ(scene::ActiveSceneName(), "");
}

}  // namespace
