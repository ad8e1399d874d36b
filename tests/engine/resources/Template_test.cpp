/*
 * Checks templates, which are functions registered under a path that build an object tree each
 * time the path is instantiated. Registering comes first, and Instantiate then makes a root named
 * after the last part of the path, runs the function on it and hands back the root, or none if the
 * path is unknown or the function throws. The last test leaves templates aside and shows that the
 * frame loop moves asynchronous loads forward.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/frame/TestDriver.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {
namespace res = engine::resources;
using engine::SceneObject;

// A panel with a field bound to a child, as panel templates do.
class Panel : public engine::Component {
public:
    // Looks the child up by its path below this object, so the children must exist before the
    // component is added. The build function below therefore adds Panel last.
    void Awake() override {
        awoken = true;
        title = gameObject()->Find("Body/Title");
    }
    bool awoken = false;
    engine::Ref<SceneObject> title;
};

class TemplateTest : public testing_support::CleanWorld {
protected:
    // Runs after each test here, including those that registered neither path, so unregistering an
    // unknown path has to do no harm.
    void TearDown() override {
        res::UnregisterTemplate("UIs/Panel_Test");
        res::UnregisterTemplate("Effects/Broken");
        CleanWorld::TearDown();
    }
};

TEST_F(TemplateTest, InstantiatesTheBuiltTreeUnderItsParent) {
    ASSERT_TRUE(res::RegisterTemplate("UIs/Panel_Test", [](SceneObject& root) {
        SceneObject* body = SceneObject::Create("Body", &root);
        SceneObject::Create("Title", body);
        root.SetLocalPosition({0, 10, 0});
        root.AddComponent<Panel>();
    }));
    SceneObject* canvas = SceneObject::Create("Canvas");
    SceneObject* a = res::Instantiate("UIs/Panel_Test", canvas);
    SceneObject* b = res::Instantiate("UIs/Panel_Test", canvas);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Panel_Test");
    EXPECT_EQ(a->parent(), canvas);
    EXPECT_EQ(canvas->childCount(), 2u);
    EXPECT_EQ(a->localPosition(), engine::Vec3(0, 10, 0));
    auto* panel = a->GetComponent<Panel>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->awoken) << "the creation hook runs while instantiating";
    EXPECT_EQ(panel->title.Get(), a->Find("Body/Title"));
    // Each instance binds to its own child. A reference shared between the two panels would show
    // up here.
    EXPECT_NE(panel->title.Get(), b->Find("Body/Title"));

    auto asAsset = res::Load<engine::Template>("UIs/Panel_Test");
    ASSERT_TRUE(asAsset);
    EXPECT_EQ(asAsset, res::LoadTemplate("UIs/Panel_Test"));
    EXPECT_TRUE(asAsset->Instantiate()->parent() == nullptr);
    EXPECT_EQ(Log().Entries().size(), 0u);
}

TEST_F(TemplateTest, MissingOrFailingTemplateGivesNoneAndOneLine) {
    EXPECT_FALSE(res::Instantiate("Objects/Monsters/104001"));
    // Counted before the refused registrations below, so it covers the failed Instantiate alone.
    EXPECT_EQ(Log().Count(engine::log::Level::Warning), 1u);
    EXPECT_FALSE(res::RegisterTemplate("../UIs/x", [](SceneObject&) {}));
    EXPECT_FALSE(res::RegisterTemplate("UIs/Empty", nullptr));

    Log().Clear();
    SceneObject* parent = SceneObject::Create("Parent");
    // Throws after a child has been made, so there is a partly built tree to remove from under the
    // parent.
    res::RegisterTemplate("Effects/Broken", [](SceneObject& root) {
        SceneObject::Create("Half", &root);
        throw std::runtime_error("no sprite");
    });
    EXPECT_FALSE(res::Instantiate("Effects/Broken", parent));
    EXPECT_EQ(parent->childCount(), 0u) << "the half-built tree is gone";
    ASSERT_EQ(Log().Entries().size(), 1u);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "no sprite"));
}

TEST_F(TemplateTest, AsyncRequestsCompleteInTheFrameLoop) {
    const auto root = TempDir() / "root";
    std::filesystem::create_directories(root / "Tables");
    std::ofstream(root / "Tables/_105_stage.bytes") << "rows";
    res::SetRoot(root);
    // A request now takes two frames, so after one it stands at 1/2. RunFrame does the pumping;
    // there is no PumpRequests call here.
    res::SetAsyncFrames(2);
    auto request = res::LoadAsync<engine::TextAsset>("Tables/_105_stage");
    engine::frame::TestDriver driver;
    driver.RunFrame();
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.progress(), 0.5f);
    driver.RunFrame();
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.asset()->text(), "rows");
}

}  // namespace
