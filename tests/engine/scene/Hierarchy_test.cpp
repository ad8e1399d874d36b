#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SceneHierarchy : public testing_support::CleanWorld {};

TEST_F(SceneHierarchy, WorldTransformComposesThroughParents) {
    auto* parent = SceneObject::Create("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    auto* child = SceneObject::Create("child", parent);
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalEulerAngles({0, 0, 45});

    // (1,0) scaled by 2 and turned a quarter lands 2 above the parent.
    ExpectNear(child->position(), {10, 2, 0});
    EXPECT_NEAR(child->eulerAngles().z, 135, 1e-3f);
    ExpectNear(child->lossyScale(), {2, 2, 1});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({3, -1, 0})), {3, -1, 0});

    child->SetPosition({10, -4, 0});
    ExpectNear(child->localPosition(), {-2, 0, 0});

    // Keeping the world pose across a re-parent.
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), {10, -4, 0});
    EXPECT_NEAR(child->eulerAngles().z, 135, 1e-3f);
    ExpectNear(child->localScale(), {2, 2, 1});
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {10, -4, 0});
}

TEST_F(SceneHierarchy, SetParentRefusesCycles) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b", a);
    auto* c = SceneObject::Create("c", b);
    EXPECT_FALSE(a->SetParent(c));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "inside the tree"));
    EXPECT_EQ(c->root(), a);
    EXPECT_TRUE(c->IsChildOf(a));
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(SceneHierarchy, SiblingOrderAndHierarchyVersion) {
    auto* p = SceneObject::Create("p");
    auto* a = SceneObject::Create("a", p);
    auto* b = SceneObject::Create("b", p);
    auto* c = SceneObject::Create("c", p);
    auto names = [&] {
        std::string out;
        for (size_t i = 0; i < p->childCount(); ++i) out += p->GetChild(i)->name();
        return out;
    };
    const uint64_t before = engine::scene::HierarchyVersion();
    c->SetAsFirstSibling();
    EXPECT_EQ(names(), "cab");
    a->SetAsLastSibling();
    EXPECT_EQ(names(), "cba");
    b->SetSiblingIndex(99);
    EXPECT_EQ(names(), "cab");
    EXPECT_EQ(b->GetSiblingIndex(), 2u);
    EXPECT_GT(engine::scene::HierarchyVersion(), before);
}

TEST_F(SceneHierarchy, FindByPathNameAndSearchOrder) {
    //   root
    //   ├── a ── x (inactive) ── target#deep
    //   └── b ── target#shallow
    auto* root = SceneObject::Create("root");
    auto* a = SceneObject::Create("a", root);
    auto* b = SceneObject::Create("b", root);
    auto* x = SceneObject::Create("x", a);
    auto* deep = SceneObject::Create("target", x);
    auto* shallow = SceneObject::Create("target", b);
    x->SetActive(false);

    EXPECT_EQ(root->Find("a/x/target"), deep);  // inactive steps count
    EXPECT_EQ(root->Find("a/missing/target"), nullptr);
    EXPECT_EQ(root->FindBreadthFirst("target"), shallow);
    EXPECT_EQ(root->FindDepthFirst("target"), deep);
    EXPECT_EQ(root->FindDepthFirst("target", false), shallow);

    // Global lookups see active objects only.
    EXPECT_EQ(engine::scene::FindObject("root/b/target"), shallow);
    EXPECT_EQ(engine::scene::FindObject("root/a/x/target"), nullptr);
    EXPECT_EQ(engine::scene::FindObject("target"), shallow);
    EXPECT_EQ(engine::scene::FindObject("nothing"), nullptr);
}

}  // namespace
