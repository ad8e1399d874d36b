/*
 * Checks that a Ref reads as null once its object is destroyed, even after the watch slot behind
 * it has gone to another object. The cases form one table of lambdas that share the fixture's
 * driver, and each is followed by a world reset so that objects it leaves alive don't reach the
 * next. Most cases take Refs, destroy what they watch in some awkward way, then compare the Refs
 * with null or with raw pointers saved at creation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::Component;
using engine::Ref;
using engine::SceneObject;

// Runs an action owned by the test in its hooks, so the action may destroy the component.
class Hooked : public Component {
public:
    // Held by pointer because a std::function stored in the component would be destroyed while it
    // is still running. The pointee must outlive the last hook that can call it; null makes the
    // hook do nothing.
    std::function<void(Hooked*)>* onUpdate = nullptr;
    std::function<void(Hooked*)>* onDestroy = nullptr;

protected:
    void Update() override {
        if (onUpdate) (*onUpdate)(this);
    }
    void OnDestroy() override {
        if (onDestroy) (*onDestroy)(this);
    }
};

class Refs : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

TEST_F(Refs, AFreedWatchSlotNeverBringsAnOldRefBack) {
    struct Case {
        const char* what;
        std::function<void(engine::frame::TestDriver&)> run;
    };
    const Case cases[] = {
        {"slots freed by many objects and taken by new ones",
         [](engine::frame::TestDriver&) {
             // More than the table first holds, so it also grows under live Refs.
             constexpr int kCount = 3000;
             std::vector<Ref<SceneObject>> old, young;
             std::set<uint32_t> oldSlots;
             for (int i = 0; i < kCount; ++i) {
                 SceneObject* o = SceneObject::Create("old");
                 old.emplace_back(o);
                 oldSlots.insert(o->watchSlot());
             }
             // All the old objects go before any young one is made, so every slot they held is
             // free to be taken. The Refs themselves stay in the vector to be read later.
             for (auto& r : old) engine::DestroyImmediate(r);
             size_t reused = 0;
             std::vector<SceneObject*> made;
             for (int i = 0; i < kCount; ++i) {
                 SceneObject* o = SceneObject::Create("young");
                 made.push_back(o);
                 young.emplace_back(o);
                 // A set's count is 0 or 1, so the sum reaches 3000 only if every young object
                 // landed in a slot from the first batch. Without that reuse the null checks below
                 // would prove nothing about stale slots.
                 reused += oldSlots.count(o->watchSlot());
             }
             EXPECT_EQ(reused, static_cast<size_t>(kCount)) << "the case must reuse every freed slot";
             for (const auto& r : old) ASSERT_EQ(r, nullptr);
             for (int i = 0; i < kCount; ++i) ASSERT_EQ(young[i].Get(), made[i]);
             // Converting to a Ref of the base type must carry the state over: the dead Ref stays
             // dead instead of picking up its slot's new owner, and the live one still finds its
             // object.
             const Ref<engine::Object> oldBase = old.back(), youngBase = young.back();
             EXPECT_EQ(oldBase, nullptr);
             EXPECT_EQ(youngBase, made.back());
         }},
        {"an object destroyed inside its own update, watched from inside and outside",
         [](engine::frame::TestDriver& driver) {
             SceneObject* o = SceneObject::Create("self");
             Hooked* h = o->AddComponent<Hooked>();
             const Ref<Hooked> outside = h;
             const Ref<SceneObject> object = o;
             Ref<Component> inside;
             bool readEmptyAtOnce = false;
             std::function<void(Hooked*)> act = [&](Hooked* self) {
                 inside = self;  // watched for the first time mid-hook
                 engine::DestroyImmediate(self->gameObject());
                 // Read while the destroyed component's Update is still on the stack. After the
                 // destroy the lambda uses only captured locals, because self is gone.
                 readEmptyAtOnce = !inside && !outside && !object;
             };
             h->onUpdate = &act;
             driver.RunFrame();
             EXPECT_TRUE(readEmptyAtOnce);
             EXPECT_EQ(inside, nullptr);
         }},
        {"a Ref first made while its object is being destroyed",
         [](engine::frame::TestDriver&) {
             SceneObject* o = SceneObject::Create("going");
             Hooked* h = o->AddComponent<Hooked>();
             Ref<Hooked> madeInOnDestroy;
             bool liveInHook = false;
             std::function<void(Hooked*)> act = [&](Hooked* self) {
                 madeInOnDestroy = self;
                 // Inside OnDestroy the component still counts as live, so the new Ref equals
                 // self. It has to turn null by the time DestroyImmediate returns, although it was
                 // made after the destruction began.
                 liveInHook = madeInOnDestroy == self;
             };
             h->onDestroy = &act;
             engine::DestroyImmediate(o);
             EXPECT_TRUE(liveInHook);
             EXPECT_EQ(madeInOnDestroy, nullptr);
         }},
        {"a slot whose generation would wrap is retired",
         [](engine::frame::TestDriver&) {
             SceneObject* first = SceneObject::Create("first");
             const uint32_t slot = first->watchSlot();
             // Two destroys are left before the limit: the first leaves the slot usable once more,
             // the second retires it. This is set before r1 is made, so that r1 watches under the
             // changed generation.
             engine::detail::SetWatchGenerationForTest(slot, engine::detail::kRetiredGeneration - 2);
             const Ref<SceneObject> r1 = first;
             engine::DestroyImmediate(first);
             SceneObject* last = SceneObject::Create("last");
             ASSERT_EQ(last->watchSlot(), slot) << "the freed slot is taken again while it can be";
             const Ref<SceneObject> r2 = last;
             EXPECT_EQ(r1, nullptr);
             EXPECT_EQ(r2, last);
             // Taken as a baseline because only the difference made by the next destroy matters,
             // not the total.
             const size_t retired = engine::detail::RetiredWatchSlots();
             engine::DestroyImmediate(last);
             EXPECT_EQ(engine::detail::RetiredWatchSlots(), retired + 1);
             // Each object is destroyed before the next is made, so freed slots keep coming back
             // into use. The retired one must not be among them, or r1 or r2 could match a new
             // object.
             for (int i = 0; i < 50; ++i) {
                 SceneObject* later = SceneObject::Create("later");
                 ASSERT_NE(later->watchSlot(), slot);
                 ASSERT_EQ(Ref<SceneObject>(later), later);
                 engine::DestroyImmediate(later);
             }
             EXPECT_EQ(r1, nullptr);
             EXPECT_EQ(r2, nullptr);
         }},
        {"Refs kept across a world reset",
         [](engine::frame::TestDriver& driver) {
             SceneObject* plain = SceneObject::Create("plain");
             SceneObject* kept = SceneObject::Create("kept");
             kept->DontDestroyOnLoad();
             const Ref<SceneObject> rPlain = plain, rKept = kept;
             // The component sits on a child of plain, so its Ref empties only if the reset takes
             // the whole hierarchy down.
             const Ref<Hooked> rComponent = SceneObject::Create("host", plain)->AddComponent<Hooked>();
             engine::world::Reset();
             EXPECT_EQ(rPlain, nullptr);
             EXPECT_EQ(rKept, nullptr);
             EXPECT_EQ(rComponent, nullptr);
             std::vector<SceneObject*> made;
             std::vector<Ref<SceneObject>> fresh;
             // The inner emplace_back returns the element it added, so the same pointer goes into
             // both vectors.
             for (int i = 0; i < 10; ++i) fresh.emplace_back(made.emplace_back(SceneObject::Create("after")));
             driver.RunFrame();
             for (int i = 0; i < 10; ++i) EXPECT_EQ(fresh[i], made[i]);
             // Asked again now that ten new objects exist, any of which may hold a slot these Refs
             // once watched.
             EXPECT_TRUE(rPlain == nullptr && rKept == nullptr && rComponent == nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run(driver);
        engine::world::Reset();
    }
}

}  // namespace
