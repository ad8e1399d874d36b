/*
 * Exercises the helper functions for placement, canvas rectangles, shared UI materials, shader
 * effects, layers, child lookup and text conversion. The fixture cases build small object trees,
 * call the helpers and read the results from the engine's own components; the fill effect also
 * needs frames from the driver, as its value changes over time. The record case needs no world:
 * Reward gets a PreferenceRecord specialisation, through which AsDictionary and ToObject can move
 * between its fields and text.
 */
#include "core/ScriptExtensions.h"
#include "engine/frame/TestDriver.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "fixtures/CleanWorld.h"

namespace {

class ScriptExtensionsTest : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;

    static std::shared_ptr<const engine::Sprite> MakeSprite(std::string atlas, float w, float h) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = "s";
        s->atlas = std::move(atlas);
        s->size = {w, h};
        return s;
    }
};

TEST_F(ScriptExtensionsTest, ResetsAndCopiesPlacement) {
    auto* parent = engine::SceneObject::Create("Parent");
    parent->SetPosition({10, 20, 0});
    parent->SetLocalScale({2, 2, 2});
    auto* item = engine::SceneObject::Create("Item");
    item->SetPosition({1, 1, 1});
    ScriptExtensions::ResetTransformUnder(item, parent);
    EXPECT_EQ(item->parent(), parent);
    // Local placement is zeroed under the new parent, so the item lands on the parent's world
    // position of (10, 20, 0), while a local scale of 1 leaves it with the parent's world scale of
    // 2.
    EXPECT_EQ(item->position(), engine::Vec3(10, 20, 0));
    EXPECT_EQ(item->localScale(), engine::Vec3::one());

    auto* home = engine::SceneObject::Create("Home");
    auto* mover = engine::SceneObject::Create("Mover", home);
    ScriptExtensions::CopyTransform(mover, parent);
    EXPECT_EQ(mover->parent(), home);
    EXPECT_EQ(mover->position(), engine::Vec3(10, 20, 0));
    EXPECT_EQ(mover->lossyScale(), engine::Vec3(2, 2, 2));
}

TEST_F(ScriptExtensionsTest, RectanglesAndCanvasPositions) {
    auto* canvasObject = engine::SceneObject::Create("Canvas");
    auto* canvasRect = canvasObject->AddComponent<engine::RectTransform>();
    canvasRect->SetSizeDelta({720, 1280});
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    EXPECT_EQ(ScriptExtensions::ViewportToCanvasPosition(canvas, {0.5f, 0.5f, 3}), engine::Vec3(0, 0, 0));
    // The origin lies at the canvas centre: (1 - 0.5) * 720 = 360 and (1 - 0.5) * 1280 = 640. The
    // viewport's z is dropped, as the 3 above shows.
    EXPECT_EQ(ScriptExtensions::ViewportToCanvasPosition(canvas, {1, 1, 0}), engine::Vec3(360, 640, 0));

    auto* child = engine::SceneObject::Create("Fill", canvasObject);
    auto* rect = child->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    // With the anchors at the parent's corners the size delta is added to the parent's size, so
    // the rectangle is 680 by 1290 until the reset.
    rect->SetSizeDelta({-40, 10});
    ScriptExtensions::ResetRectTransform(rect);
    EXPECT_EQ(rect->rect().size(), engine::Vec2(720, 1280));  // covers its parent exactly

    EXPECT_EQ(ScriptExtensions::RectTransform(child), rect);
    EXPECT_EQ(ScriptExtensions::RectTransform(engine::SceneObject::Create("Plain")), nullptr);

    auto* icon = engine::SceneObject::Create("Icon", canvasObject);
    icon->AddComponent<engine::RectTransform>();
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(MakeSprite("Items", 200, 100));
    ScriptExtensions::FitHeight(image, 72);
    // The width follows the sprite's aspect: 72 * 200 / 100 = 144.
    EXPECT_EQ(icon->GetComponent<engine::RectTransform>()->sizeDelta(), engine::Vec2(144, 72));
}

TEST_F(ScriptExtensionsTest, ImagesShareOneFastMaterialPerTexture) {
    auto* root = engine::SceneObject::Create("Panel");
    auto* a = engine::SceneObject::Create("A", root)->AddComponent<engine::Image>();
    auto* b = engine::SceneObject::Create("B", root)->AddComponent<engine::Image>();
    auto* other = engine::SceneObject::Create("C", root)->AddComponent<engine::Image>();
    auto* blank = engine::SceneObject::Create("D", root)->AddComponent<engine::Image>();
    a->SetSprite(MakeSprite("UI", 10, 10));
    b->SetSprite(MakeSprite("UI", 20, 20));
    other->SetSprite(MakeSprite("Icons", 10, 10));
    auto* holder = root->AddComponent<engine::SpriteRenderer>();
    ScriptExtensions::SetShader_UIFastDefault(holder);
    ASSERT_NE(a->material(), nullptr);
    EXPECT_EQ(a->material(), b->material());
    EXPECT_NE(a->material(), other->material());
    EXPECT_EQ(a->material()->shader(), "UI/Fast-Default");
    EXPECT_EQ(blank->material(), nullptr);  // no texture: skipped
    // Four images give two materials: A and B share the UI atlas, C has its own and D has none.
    // The exact count also relies on an empty material cache when the test starts.
    EXPECT_EQ(ScriptExtensions::FastMaterialCount(), 2u);
}

TEST_F(ScriptExtensionsTest, FillFlashEndsOnTheFinishValue) {
    auto* monster = engine::SceneObject::Create("Monster");
    auto* skeleton = monster->AddComponent<engine::SkeletonAnimation>();
    auto* renderer = monster->AddComponent<engine::SpriteRenderer>();
    ScriptExtensions::ChangeFillPhase(skeleton, 0, 1, 0, 0.1f);
    driver.RunFrame(0.05f);
    driver.RunFrame(0.03f);
    // 0.08 s have passed of the 0.1 s asked for, so the value is still under way. The three frames
    // after this bring the total to 0.23 s, and the exact comparison then shows that the last step
    // writes the finish value and not one close to it.
    const float mid = renderer->material().GetFloat("_FillPhase");
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    driver.RunFrames(3, 0.05f);
    EXPECT_EQ(renderer->material().GetFloat("_FillPhase"), 0.0f);

    ScriptExtensions::ChangeShader(skeleton, "Skeleton/Tinted");
    EXPECT_EQ(renderer->sharedMaterial()->shader(), "Skeleton/Tinted");
    // Without a renderer nothing happens.
    ScriptExtensions::ChangeFillPhase(
        engine::SceneObject::Create("Bare")->AddComponent<engine::SkeletonAnimation>(), 0, 1, 0, 0.1f);
}

TEST_F(ScriptExtensionsTest, LayersParsingAndDepthFirstSearch) {
    auto* root = engine::SceneObject::Create("Root");
    auto* early = engine::SceneObject::Create("Early", root);
    auto* grandchild = engine::SceneObject::Create("X", early);
    auto* direct = engine::SceneObject::Create("X", root);
    // Early was created first and also holds an X, so a search that went down before looking at
    // all direct children would return the grandchild.
    EXPECT_EQ(FindChildRecursion::Find(root, "X"), direct);  // a direct child first
    EXPECT_EQ(FindChildRecursion::Find(early, "X"), grandchild);
    EXPECT_EQ(FindChildRecursion::Find(root, "Early/X"), grandchild);
    EXPECT_EQ(FindChildRecursion::Find(root, "Root"), nullptr);  // never the parent

    ScriptExtensions::ChangeLayersRecursively(root, "UI");
    EXPECT_EQ(grandchild->layer(), 5);
    ScriptExtensions::ChangeLayersRecursively(root, 8);
    EXPECT_EQ(direct->layer(), 8);
    ScriptExtensions::ChangeLayersRecursively(root, "NoSuchLayer");
    EXPECT_EQ(root->layer(), 8);

    EXPECT_EQ(ScriptExtensions::AsInt(""), 0);
    // The whole text must be a number, apart from blanks around it; a valid start such as 12 is
    // not used.
    EXPECT_EQ(ScriptExtensions::AsInt("12ab"), 0);
    EXPECT_EQ(ScriptExtensions::AsInt(" -42 "), -42);
    // This is 2^53 + 1, which a double cannot hold, so a conversion by way of double would end in
    // 2 and not in 3.
    EXPECT_EQ(ScriptExtensions::AsInt64("9007199254740993"), 9007199254740993LL);
    EXPECT_EQ(ScriptExtensions::AsFloat("2.5"), 2.5f);
    EXPECT_TRUE(ScriptExtensions::AsBoolean("True"));
    EXPECT_FALSE(ScriptExtensions::AsBoolean("yes"));
    auto when = ScriptExtensions::AsDateTime("2024-05-06 07:08:09");
    ASSERT_TRUE(when);
    EXPECT_EQ(*when, (engine::time::DateTime{2024, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(ScriptExtensions::AsDateTime("soon"));

    std::string builder = "abc";
    EXPECT_EQ(&ScriptExtensions::Clear(builder), &builder);
    EXPECT_TRUE(builder.empty());
}

struct Reward {
    std::string name;
    int32_t count = 0;
    bool boxed = false;
};

}  // namespace

// A specialisation has to stand in the namespace of its template, so the unnamed namespace is
// closed before it and opened again after. It must also come before the first use with Reward.
template <>
struct PreferenceRecord<Reward> {
    static constexpr std::string_view kTypeName = "Reward";
    static engine::json::Json ToJson(const Reward& r) {
        return {{"name", r.name}, {"count", r.count}, {"boxed", r.boxed}};
    }
    static engine::Result<Reward> FromJson(const engine::json::Json& j) {
        if (!j["count"].is_number_integer() || !j["boxed"].is_boolean() || !j["name"].is_string())
            return engine::Result<Reward>::Fail("Reward: wrong kinds");
        return Reward{j["name"].get<std::string>(), j["count"].get<int32_t>(), j["boxed"].get<bool>()};
    }
};

namespace {

TEST(ScriptExtensionsRecords, NameTextMapsBothWays) {
    const auto fields = ScriptExtensions::AsDictionary(Reward{"Gold", 30, true});
    EXPECT_EQ(fields.at("name"), "Gold");
    EXPECT_EQ(fields.at("count"), "30");
    EXPECT_EQ(fields.at("boxed"), "true");

    // Text is turned into the kind the field has, so "7" becomes the number 7; boxed is left out
    // and keeps its default of false.
    auto made = ScriptExtensions::ToObject<Reward>({{"name", "Gem"}, {"count", "7"}});
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(made->name, "Gem");
    EXPECT_EQ(made->count, 7);
    EXPECT_FALSE(made->boxed);
    // An unknown field name fails the whole conversion, as does text that does not fit the field's
    // kind in the next line.
    EXPECT_FALSE(ScriptExtensions::ToObject<Reward>({{"colour", "red"}}));
    EXPECT_FALSE(ScriptExtensions::ToObject<Reward>({{"count", "many"}}));
}

}  // namespace
