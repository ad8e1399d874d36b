/*
 * Builds small object trees and checks what they report about poses, sibling order, parents and
 * lookups. Poses are compared in two ways: within a tolerance against values worked out by hand,
 * and bit for bit against the full arithmetic written out in the test. Sibling order is compared
 * with a plain vector that goes through the same moves. Most checks read the tree, change it and
 * read it again, so that an answer left over from before the change would show.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TreeLines.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// For values that pass through a rotation, where rounding is expected. Tests that need exact
// results use SameBits instead.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SceneHierarchy : public testing_support::CleanWorld {};

// Has no hooks; it only takes up a component's place in the tree.
class Part : public engine::Component {};

// What a tree's lines note, in the order a switch reads them: the root's watch entry, then
// objects breadth first, each followed by its components; a short list keeps the top of the
// tree, and what is left over is null. Asking for a list whose tree is gone reads nothing.
TEST_F(SceneHierarchy, TreeLinesNoteATreeBreadthFirstUpToTheirSize) {
    //   root [p, q] ── a [r] ── deep
    //               └─ b
    auto* root = SceneObject::Create("root");
    auto* p = root->AddComponent<Part>();
    auto* q = root->AddComponent<Part>();
    auto* a = SceneObject::Create("a", root);
    auto* b = SceneObject::Create("b", root);
    auto* r = a->AddComponent<Part>();
    auto* deep = SceneObject::Create("deep", a);

    std::array<const void*, 10> all{};
    // The watch entry and seven objects and components fill eight of the ten places, which leaves
    // two nulls.
    engine::detail::NoteTreeLines(root, all.data(), all.size());
    const void* watch = engine::detail::watchGenerations + root->watchSlot();
    EXPECT_EQ(all, (std::array<const void*, 10>{watch, root, p, q, a, r, b, deep, nullptr, nullptr}));

    std::array<const void*, 5> top{};
    engine::detail::NoteTreeLines(root, top.data(), top.size());
    // The five places run out after a, so its component r is cut off along with everything behind
    // it.
    EXPECT_EQ(top, (std::array<const void*, 5>{watch, root, p, q, a}));
    // The array is still full from the call before, so this also shows that old entries are
    // overwritten with null.
    engine::detail::NoteTreeLines(nullptr, top.data(), top.size());
    EXPECT_EQ(top, (std::array<const void*, 5>{}));

    engine::TreeLines<6> lines;
    lines.Note(root);
    // The tree must go after its addresses are noted and before they are prefetched, or the lines
    // would not be stale.
    engine::DestroyImmediate(root);
    lines.Prefetch(4);  // stale addresses: asked for, never read
}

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
    // The angles add up along the chain: the parent's 90 and the child's 45.
    EXPECT_NEAR(child->eulerAngles().z, 135, 1e-3f);
    ExpectNear(child->lossyScale(), {2, 2, 1});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({3, -1, 0})), {3, -1, 0});

    child->SetPosition({10, -4, 0});
    // Seen from the parent the point is (0, -4). Turned back a quarter it is (-4, 0), and divided
    // by the scale of 2 it is (-2, 0).
    ExpectNear(child->localPosition(), {-2, 0, 0});

    // Keeping the world pose across a re-parent.
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), {10, -4, 0});
    EXPECT_NEAR(child->eulerAngles().z, 135, 1e-3f);
    // Without a parent, the local scale has to take over the 2 that came from the old one.
    ExpectNear(child->localScale(), {2, 2, 1});
    child->SetParent(parent, false);
    // With false the local values stay as they are and the world pose changes instead.
    ExpectNear(child->localPosition(), {10, -4, 0});
}

// Results must be the same bits as the plain arithmetic, signs of zeros included: saved fights
// replay from positions.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Comparing with == would take 0.0 and -0.0 as equal and would fail on two identical NaNs.
    // Bytes get both right, as long as T has no padding.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Applied to a point in the order scale, rotation, position.
struct Pose {
    Vec3 position;
    engine::Quaternion rotation;
    Vec3 scale;
};

TEST_F(SceneHierarchy, TransformsGiveTheBitsOfTheFullArithmetic) {
    using engine::Quaternion;
    const float nz = -0.0f;
    // Infinity times zero is NaN, so a shortcut that skips a multiplication by zero would give
    // other bits here.
    const float inf = std::numeric_limits<float>::infinity();
    const Quaternion none{0, 0, 0, 1};
    // Equal to the one above by value, but not in its sign bits.
    const Quaternion noneNegativeAxis{nz, nz, nz, 1};
    const Quaternion turned = Quaternion::Euler(0, 0, 30);
    const Quaternion flipped = Quaternion::Euler(0, 180, 0);
    // Some poses only move points, while others turn, mirror or flatten them to zero on one axis.
    // The last has a rotation whose four parts are all zero, which must not pass for no rotation.
    const Pose poses[] = {
        {{0, 0, 0}, none, Vec3::one()},
        {{nz, 1.5f, nz}, none, Vec3::one()},
        {{3, -2, 0}, noneNegativeAxis, Vec3::one()},
        {{1, 2, 3}, turned, {2, 2, 1}},
        {{nz, 0, 5}, flipped, {-1, 1, 1}},
        {{4, 4, 0}, none, {0, 1, 1}},
        {{-7, 0.25f, 0}, {0, 0, 0.0f, nz}, Vec3::one()},
    };
    const Vec3 points[] = {{0, 0, 0}, {nz, nz, nz}, {nz, 2, 0}, {1, nz, 0}, {0.5f, -3, nz}, {inf, 1, 0}};
    auto transformed = [](const Pose& at, Vec3 p) { return at.position + at.rotation * Scale(at.scale, p); };
    // Undoes the steps in reverse: position, then rotation, then scale.
    auto inverse = [](const Pose& at, Vec3 p) {
        p = at.rotation.Inverse() * (p - at.position);
        // An axis scaled to zero cannot be undone; it gives 0 instead of infinity or NaN.
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        return Vec3{div(p.x, at.scale.x), div(p.y, at.scale.y), div(p.z, at.scale.z)};
    };
    for (const Pose& top : poses)
        for (const Pose& below : poses) {
            auto* parent = SceneObject::Create("parent");
            parent->SetLocalPosition(top.position);
            parent->SetLocalRotation(top.rotation);
            parent->SetLocalScale(top.scale);
            auto* child = SceneObject::Create("child", parent);
            child->SetLocalPosition(below.position);
            child->SetLocalRotation(below.rotation);
            child->SetLocalScale(below.scale);
            for (const Vec3& p : points) {
                SCOPED_TRACE(testing::Message() << "point " << p.x << "," << p.y << "," << p.z);
                // Going out to the world applies the child's pose first and then the parent's; the
                // line below comes back in the opposite order.
                EXPECT_TRUE(SameBits(child->TransformPoint(p), transformed(top, transformed(below, p))));
                EXPECT_TRUE(SameBits(child->InverseTransformPoint(p), inverse(below, inverse(top, p))));
                child->SetPosition(p);
                // A local position depends on the parent's pose alone, so the child's own rotation
                // and scale play no part.
                EXPECT_TRUE(SameBits(child->localPosition(), inverse(top, p)));
                // The next point is checked against the original position, so it has to be put
                // back.
                child->SetLocalPosition(below.position);
            }
            EXPECT_TRUE(SameBits(child->rotation(), top.rotation * below.rotation));
            for (const Pose& world : poses) {
                // This overwrites the child's local rotation for good, so it has to come after all
                // checks that use the original one.
                child->SetRotation(world.rotation);
                EXPECT_TRUE(SameBits(child->localRotation(), top.rotation.Inverse() * world.rotation));
            }
            engine::DestroyImmediate(parent);
        }
}

// Each level knows whether it only moves points; a turn or a scale set after a read, by any
// of the setters, must reach the next read, at every depth of the chain.
TEST_F(SceneHierarchy, TransformsFollowTurnsAndScalesSetBetweenReads) {
    using engine::Quaternion;
    // Works the answer out anew from the local values of every level, leaf to root, so it cannot
    // go stale as something remembered between reads could.
    auto full = [](const SceneObject* o, Vec3 p) {
        for (; o; o = o->parent()) p = o->localPosition() + o->localRotation() * Scale(o->localScale(), p);
        return p;
    };
    auto fullInverse = [](const SceneObject* o, Vec3 p) {
        std::vector<const SceneObject*> chain;
        for (; o; o = o->parent()) chain.push_back(o);
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        // The chain was gathered leaf first, and the inverse has to start at the root. Testing
        // before the decrement lets the unsigned index reach 0 without wrapping.
        for (size_t i = chain.size(); i-- > 0;) {
            p = chain[i]->localRotation().Inverse() * (p - chain[i]->localPosition());
            const Vec3 s = chain[i]->localScale();
            p = {div(p.x, s.x), div(p.y, s.y), div(p.z, s.z)};
        }
        return p;
    };
    struct Change {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*apply)(SceneObject*);
    };
    const Change changes[] = {
        {"local rotation", [](SceneObject* o) { o->SetLocalRotation(Quaternion::Euler(0, 0, 30)); }},
        {"local angles",
         [](SceneObject* o) {
             o->SetLocalEulerAngles({0, 0, -45});
         }},
        {"world rotation", [](SceneObject* o) { o->SetRotation(Quaternion::Euler(0, 0, 60)); }},
        {"local scale",
         [](SceneObject* o) {
             o->SetLocalScale({2, 0.5f, 1});
         }},
        {"scale kept over a new parent",
         [](SceneObject* o) {
             auto* scaled = SceneObject::Create("scaled");
             scaled->SetLocalScale({4, 4, 1});
             // Null at depth 1, where the changed object is the root; the second SetParent below
             // then makes it a root again.
             SceneObject* parent = o->parent();
             o->SetParent(scaled, true);  // the kept world scale gives a local scale of a quarter
             // Passing false keeps the local scale of a quarter, so the change outlives the return
             // to the old parent.
             o->SetParent(parent, false);
             // Only after the object has moved back, since destroying a parent takes its children
             // along.
             engine::DestroyImmediate(scaled);
         }},
    };
    for (const Change& change : changes)
        for (size_t depth : {1u, 2u, 3u, 20u}) {
            SCOPED_TRACE(testing::Message() << change.name << " at depth " << depth);
            std::vector<SceneObject*> chain{SceneObject::Create("level0")};
            chain[0]->SetLocalPosition({1.25f, -3, 0});
            while (chain.size() < depth) {
                chain.push_back(SceneObject::Create("level", chain.back()));
                chain.back()->SetLocalPosition({0.5f, static_cast<float>(chain.size()), 0});
            }
            SceneObject* leaf = chain.back();
            // The middle of the chain: level 0, 1, 1 and 10 for the four depths. At depths 3 and
            // 20 the leaf lies below the changed level and has to notice a change that was not
            // made on itself.
            SceneObject* changed = chain[chain.size() / 2];
            const Vec3 p{3, 1, 0};
            // Reading before the change matters: anything the levels remember is settled here, so
            // a setter that fails to refresh it shows up below.
            EXPECT_TRUE(SameBits(leaf->TransformPoint(p), full(leaf, p)));
            EXPECT_TRUE(SameBits(leaf->InverseTransformPoint(p), fullInverse(leaf, p)));
            const Vec3 before = leaf->TransformPoint(p);
            change.apply(changed);
            // Makes sure the change moves the point at all; otherwise the comparisons after it
            // would prove nothing.
            EXPECT_FALSE(SameBits(leaf->TransformPoint(p), before));
            EXPECT_TRUE(SameBits(leaf->TransformPoint(p), full(leaf, p)));
            EXPECT_TRUE(SameBits(leaf->InverseTransformPoint(p), fullInverse(leaf, p)));
            // And back to a plain move.
            changed->SetLocalRotation(Quaternion{});
            changed->SetLocalScale(Vec3::one());
            EXPECT_TRUE(SameBits(leaf->TransformPoint(p), full(leaf, p)));
            EXPECT_TRUE(SameBits(leaf->InverseTransformPoint(p), fullInverse(leaf, p)));
            engine::DestroyImmediate(chain[0]);
        }
}

TEST_F(SceneHierarchy, SetParentRefusesCycles) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b", a);
    auto* c = SceneObject::Create("c", b);
    // Here c is a grandchild of a, so accepting this would close a loop. The next line tries the
    // shortest loop, an object under itself.
    EXPECT_FALSE(a->SetParent(c));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "inside the tree"));
    // A refused call must leave the tree as it was: a is still the root, and c still hangs below
    // it.
    EXPECT_EQ(c->root(), a);
    EXPECT_TRUE(c->IsChildOf(a));
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(SceneHierarchy, SiblingOrderAndHierarchyVersion) {
    auto* p = SceneObject::Create("p");
    auto* a = SceneObject::Create("a", p);
    auto* b = SceneObject::Create("b", p);
    auto* c = SceneObject::Create("c", p);
    // Joins the names in the order the parent lists them now, so "cab" means c, a, b.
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
    // An index past the end counts as the last place, so 99 becomes 2.
    b->SetSiblingIndex(99);
    EXPECT_EQ(names(), "cab");
    EXPECT_EQ(b->GetSiblingIndex(), 2u);
    // Only growth is asked for, not a certain number of steps for each move.
    EXPECT_GT(engine::scene::HierarchyVersion(), before);
}

// A pool's holder: objects leave and come back in any order, some move to the end, some
// are destroyed or re-placed, and the siblings always read as a plain list would hold them.
// Also with few children, which the object keeps inside itself until they outgrow it.
TEST_F(SceneHierarchy, SiblingOrderHoldsThroughChurnUnderOneParent) {
    // The count is where the holder starts and also its upper limit, since only objects that left
    // it ever come back.
    for (const int count : {64, 8, 7, 3}) {
        SCOPED_TRACE(std::to_string(count) + " children");
        auto* holder = SceneObject::Create("holder");
        auto* away = SceneObject::Create("away");
        // The order the holder should have; every step below changes both in the same way.
        std::vector<SceneObject*> model;
        for (int i = 0; i < count; ++i) model.push_back(SceneObject::Create(std::to_string(i), holder));
        // Those now under `away`, oldest first; the one that left first comes back first.
        std::vector<SceneObject*> out;
        auto expectSame = [&](int step) {
            ASSERT_EQ(holder->childCount(), model.size()) << step;
            for (size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(holder->GetChild(i), model[i]) << step << " at " << i;
                ASSERT_EQ(model[i]->GetSiblingIndex(), i) << step;
            }
            // One past the last child reads as null.
            EXPECT_EQ(holder->GetChild(model.size()), nullptr);
        };
        uint32_t pick = 7;
        for (int step = 0; step < 400; ++step) {
            // Unsigned arithmetic wraps by definition, so each count gets the same sequence on
            // every platform.
            pick = pick * 1103515245u + 12345u;  // a fixed walk over every kind of move
            const size_t n = model.size();
            // Place, kind of move and target are taken from different shifts of the number. With
            // no children left there is nothing to take a remainder by, so the place is 0 and the
            // cases below stop early.
            const size_t at = n ? (pick >> 8) % n : 0;
            switch ((pick >> 4) % 6) {
                // Two of the six kinds take an object out and only one brings it back, so the
                // holder tends to run empty.
                case 0:
                case 1:  // out, from anywhere
                    if (n == 0) break;
                    model[at]->SetParent(away, false);
                    out.push_back(model[at]);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                case 2:  // back in, at the end
                    if (out.empty()) break;
                    out.front()->SetParent(holder, false);
                    model.push_back(out.front());
                    out.erase(out.begin());
                    break;
                case 3:  // to the end
                    if (n == 0) break;
                    model[at]->SetAsLastSibling();
                    // Appending first leaves the index `at` valid for the erase that follows.
                    model.push_back(model[at]);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                case 4: {  // to a place of its own
                    if (n == 0) break;
                    const size_t to = (pick >> 16) % n;
                    // Kept apart because the erase below shifts the list and model[at] would then
                    // be another object.
                    SceneObject* moving = model[at];
                    moving->SetSiblingIndex(to);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                    // The target counts places after the removal. With four children, moving 1 to
                    // 3 erases it and then inserts it behind the three that are left.
                    model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), moving);
                    break;
                }
                case 5:  // gone at once
                    if (n == 0) break;
                    engine::DestroyImmediate(model[at]);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
            }
            // Checking only every seventh step lets several changes pile up between full reads.
            if (step % 7 == 0) expectSame(step);
        }
        expectSame(400);
        // Destroyed objects came straight from the holder, so `away` has exactly those in the
        // queue.
        EXPECT_EQ(away->childCount(), out.size());
        // Many out at once and none read in between, then all read: still in order.
        for (SceneObject* o : std::vector<SceneObject*>(model)) {
            if (o->GetSiblingIndex() % 2 == 0) continue;
            o->SetParent(away, false);
            // The loop walks a copy of the list, so erasing from the original does not disturb it.
            std::erase(model, o);
        }
        expectSame(401);
        engine::DestroyImmediate(holder);
        engine::DestroyImmediate(away);
    }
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
    // The target below x stays active itself, but not in the hierarchy, which is what sets the
    // searches below apart.
    x->SetActive(false);

    EXPECT_EQ(root->Find("a/x/target"), deep);  // inactive steps count
    EXPECT_EQ(root->Find("a/missing/target"), nullptr);
    // Breadth first meets the target two levels down before the one three levels down. Depth first
    // finishes the branch of a before it looks at b.
    EXPECT_EQ(root->FindBreadthFirst("target"), shallow);
    EXPECT_EQ(root->FindDepthFirst("target"), deep);
    // With false, everything under the inactive x is left out, so the search goes on into b.
    EXPECT_EQ(root->FindDepthFirst("target", false), shallow);

    // Global lookups see active objects only.
    EXPECT_EQ(engine::scene::FindObject("root/b/target"), shallow);
    EXPECT_EQ(engine::scene::FindObject("root/a/x/target"), nullptr);
    // A bare name is looked for at any depth, and the target under x does not count.
    EXPECT_EQ(engine::scene::FindObject("target"), shallow);
    EXPECT_EQ(engine::scene::FindObject("nothing"), nullptr);
}

}  // namespace
