#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/TestDriver.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

std::vector<std::string>* g_calls = nullptr;

class Recorder : public engine::Component {
public:
    explicit Recorder(std::string id) : _id(std::move(id)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (g_calls) g_calls->push_back(_id + "." + hook);
    }
    std::string _id;
};

class SceneLifecycle : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        g_calls = &calls;
    }
    void TearDown() override {
        CleanWorld::TearDown();
        g_calls = nullptr;
    }
    std::vector<std::string> calls;
    engine::frame::TestDriver driver;
};

TEST_F(SceneLifecycle, HooksRunInOrderAcrossAFrameAndADestroy) {
    auto* obj = engine::SceneObject::Create("a");
    obj->AddComponent<Recorder>("r");
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    driver.RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    calls.clear();
    engine::DestroyImmediate(obj);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

}  // namespace
