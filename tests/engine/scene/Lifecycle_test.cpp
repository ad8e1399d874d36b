#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::Component;
using engine::SceneObject;
using Calls = std::vector<std::string>;

Calls* g_calls = nullptr;

// Notes every hook as "<id>.<hook>"; an optional action runs inside one hook.
class Recorder : public Component {
public:
    explicit Recorder(std::string id) : _id(std::move(id)) {}
    std::function<void()> onUpdate, onDestroy, onStart, onDisable;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart();
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override {
        Note("OnDisable");
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy();
    }

private:
    void Note(const char* hook) {
        if (g_calls) g_calls->push_back(_id + "." + hook);
    }
    std::string _id;
};

// Only one of the two per-frame hooks each.
class Noting : public Component {
public:
    explicit Noting(std::string id) : _id(std::move(id)) {}

protected:
    void Note(const char* hook) {
        if (g_calls) g_calls->push_back(_id + "." + hook);
    }

private:
    std::string _id;
};
class UpdateOnly : public Noting {
public:
    using Noting::Noting;

protected:
    void Update() override { Note("Update"); }
};
class LateOnly : public Noting {
public:
    using Noting::Noting;

protected:
    void LateUpdate() override { Note("LateUpdate"); }
};
// Both hooks, and says when its Update has nothing to do.
class Idling : public Recorder {
public:
    using Recorder::Recorder;
    void Idle(bool idle) { SetUpdateIdle(idle); }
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
    Calls Take() { return std::exchange(calls, {}); }
    Calls calls;
    engine::frame::TestDriver driver;
};

// State registered after the frame loop (a table read once the game runs) is
// still there when a world reset destroys the objects that read it last.
TEST_F(SceneLifecycle, AWorldResetTakesTheScenesDownBeforeTheOtherState) {
    driver.RunFrame();  // the frame loop registers its reset first
    static std::vector<int> rows;
    rows = {7};
    engine::world::RegisterReset("test.lifecycle.rows", [] { rows.clear(); });
    auto* obj = SceneObject::Create("reader");
    auto* reader = obj->AddComponent<Recorder>("r");
    int seen = 0;
    reader->onDestroy = [&] { seen = rows.empty() ? -1 : rows.front(); };
    engine::world::Reset();
    EXPECT_EQ(seen, 7) << "the rows were gone before the object's last callback";
    EXPECT_TRUE(rows.empty());
}

TEST_F(SceneLifecycle, HooksRunInOrderFromAddToDestroy) {
    auto* obj = SceneObject::Create("a");
    obj->AddComponent<Recorder>("r");
    EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable"}));
    driver.RunFrame();
    EXPECT_EQ(Take(), (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
    driver.RunFrame();
    EXPECT_EQ(Take(), (Calls{"r.Update", "r.LateUpdate"}));
    engine::DestroyImmediate(obj);
    EXPECT_EQ(Take(), (Calls{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(engine::scene::ObjectCount(), 0u);
}

TEST_F(SceneLifecycle, ActivityFollowsTheHierarchy) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent);
    auto* rec = child->AddComponent<Recorder>("c");
    Take();

    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(rec->isActiveAndEnabled());
    EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));

    // Disabled while inactive: no hooks now, none when the parent comes back.
    rec->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_TRUE(Take().empty());
    rec->SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"c.OnEnable"}));

    // An inactive object never started: Start waits for its first active frame.
    driver.RunFrame();
    EXPECT_EQ(Take(), (Calls{"c.Start", "c.Update", "c.LateUpdate"}));

    // Re-parenting under an inactive object deactivates.
    auto* off = SceneObject::Create("off");
    off->SetActive(false);
    child->SetParent(off);
    EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));
    driver.RunFrame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneLifecycle, EachPassCallsOnlyTheHooksATypeHasInTheOrderTheyJoined) {
    // A type without a hook leaves that pass after its first frame; disabling and enabling
    // it again, or its neighbours, keeps every pass in joining order.
    auto* host = SceneObject::Create("host");
    host->AddComponent<LateOnly>("l1");
    auto* u1 = host->AddComponent<UpdateOnly>("u1");
    host->AddComponent<Recorder>("r");
    auto* l2 = host->AddComponent<LateOnly>("l2");
    host->AddComponent<Component>();  // neither
    host->AddComponent<UpdateOnly>("u2");
    Take();
    const Calls frame{"r.Start",       "u1.Update",    "r.Update",     "u2.Update",
                      "l1.LateUpdate", "r.LateUpdate", "l2.LateUpdate"};
    driver.RunFrame();
    EXPECT_EQ(Take(), frame);
    driver.RunFrame();
    EXPECT_EQ(Take(), (Calls{frame.begin() + 1, frame.end()}));

    u1->SetEnabled(false);
    l2->SetEnabled(false);
    driver.RunFrame();
    EXPECT_EQ(Take(), (Calls{"r.Update", "u2.Update", "l1.LateUpdate", "r.LateUpdate"}));
    l2->SetEnabled(true);
    u1->SetEnabled(true);
    driver.RunFrame();
    EXPECT_EQ(Take(), (Calls{"r.Update", "u2.Update", "u1.Update", "l1.LateUpdate", "r.LateUpdate",
                             "l2.LateUpdate"}));
}

TEST_F(SceneLifecycle, AnIdleComponentMissesOnlyItsUpdatesAndKeepsItsPlace) {
    // Idle from the start, woken by a neighbour in the middle of a pass, idled again by one
    // behind it: its Update comes back where it stood, and its LateUpdate never stops.
    auto* host = SceneObject::Create("host");
    auto* first = host->AddComponent<Recorder>("a");
    auto* idler = host->AddComponent<Idling>("i");
    auto* last = host->AddComponent<Recorder>("z");
    idler->Idle(true);
    driver.RunFrame();
    Take();
    driver.RunFrame();
    EXPECT_EQ(Take(), (Calls{"a.Update", "z.Update", "a.LateUpdate", "i.LateUpdate", "z.LateUpdate"}));

    first->onUpdate = [&] { idler->Idle(false); };
    driver.RunFrame();
    EXPECT_EQ(Take(),
              (Calls{"a.Update", "i.Update", "z.Update", "a.LateUpdate", "i.LateUpdate", "z.LateUpdate"}));
    first->onUpdate = nullptr;
    last->onUpdate = [&] { idler->Idle(true); };
    driver.RunFrame();
    EXPECT_EQ(Take(),
              (Calls{"a.Update", "i.Update", "z.Update", "a.LateUpdate", "i.LateUpdate", "z.LateUpdate"}));
    driver.RunFrame();
    EXPECT_EQ(Take(), (Calls{"a.Update", "z.Update", "a.LateUpdate", "i.LateUpdate", "z.LateUpdate"}));
}

TEST_F(SceneLifecycle, AnIdleComponentMovedDownWhenTheListClosesItsHolesStaysIdle) {
    // The ones before it are destroyed, so the update list closes their holes and moves it
    // and its neighbour down: it must stay idle there, and wake into its place.
    std::vector<SceneObject*> front;
    for (int n = 0; n < 4; ++n) {
        front.push_back(SceneObject::Create("front"));
        front.back()->AddComponent<Recorder>("f" + std::to_string(n));
    }
    auto* host = SceneObject::Create("host");
    auto* idler = host->AddComponent<Idling>("i");
    host->AddComponent<Recorder>("z");
    idler->Idle(true);
    const auto updates = [&] {
        Calls out;
        for (const auto& call : Take())
            if (call.ends_with(".Update")) out.push_back(call);
        return out;
    };
    driver.RunFrame();
    updates();
    for (auto* f : front) engine::DestroyImmediate(f);
    driver.RunFrames(2);
    EXPECT_EQ(updates(), (Calls{"z.Update", "z.Update"}));
    idler->Idle(false);
    driver.RunFrame();
    EXPECT_EQ(updates(), (Calls{"i.Update", "z.Update"}));
}

TEST_F(SceneLifecycle, IdleComponentsWakeIntoTheirJoinPlacesInAnyOrderAndMidPass) {
    // Idle for frames on end, woken in another order than they joined, from before or behind
    // their places in a running pass, or while disabled: the Updates keep the join order.
    auto* host = SceneObject::Create("host");
    auto* a = host->AddComponent<Recorder>("a");
    auto* i1 = host->AddComponent<Idling>("i1");
    host->AddComponent<Recorder>("b");
    auto* i2 = host->AddComponent<Idling>("i2");
    auto* c = host->AddComponent<Recorder>("c");
    auto* i3 = host->AddComponent<Idling>("i3");
    for (auto* i : {i1, i2, i3}) i->Idle(true);
    auto updates = [&] {
        Calls out;
        for (const auto& call : Take())
            if (call.ends_with(".Update")) out.push_back(call);
        return out;
    };
    driver.RunFrames(3);
    updates();

    i3->Idle(false);
    i1->Idle(false);
    i2->Idle(false);
    driver.RunFrame();
    EXPECT_EQ(updates(), (Calls{"a.Update", "i1.Update", "b.Update", "i2.Update", "c.Update", "i3.Update"}));

    for (auto* i : {i1, i2, i3}) i->Idle(true);
    driver.RunFrames(2);
    updates();
    c->onUpdate = [&] {  // two stand before c, one after
        i3->Idle(false);
        i1->Idle(false);
        i2->Idle(false);
    };
    driver.RunFrame();
    EXPECT_EQ(updates(), (Calls{"a.Update", "b.Update", "c.Update", "i3.Update"}));
    c->onUpdate = nullptr;
    driver.RunFrame();
    EXPECT_EQ(updates(), (Calls{"a.Update", "i1.Update", "b.Update", "i2.Update", "c.Update", "i3.Update"}));

    for (auto* i : {i1, i2, i3}) i->Idle(true);
    driver.RunFrames(2);
    updates();
    a->onUpdate = [&] {  // idled and woken again in one pass, and woken by the first
        i3->Idle(false);
        i3->Idle(true);
        i2->Idle(false);
    };
    driver.RunFrame();
    EXPECT_EQ(updates(), (Calls{"a.Update", "b.Update", "i2.Update", "c.Update"}));
    a->onUpdate = nullptr;

    // Disabled while held out: waking it brings no Update; enabled again, it joins last.
    i1->SetEnabled(false);
    i1->Idle(false);
    driver.RunFrame();
    EXPECT_EQ(updates(), (Calls{"a.Update", "b.Update", "i2.Update", "c.Update"}));
    i1->SetEnabled(true);
    i3->Idle(false);
    driver.RunFrame();
    EXPECT_EQ(updates(), (Calls{"a.Update", "b.Update", "i2.Update", "c.Update", "i3.Update", "i1.Update"}));
}

TEST_F(SceneLifecycle, WokenComponentsThatGoOrWakeOthersBeforeTheirTurn) {
    // Woken ones wait to be put back; whatever happens to them or to the others before their
    // turn, a destroyed one is never called and the rest keep the join order.
    struct Case {
        const char* what;
        std::function<void(Recorder* a, Idling* i1, Recorder* b, Idling* i2, Idling* i3)> arrange;
        Calls want;
    };
    const Case cases[] = {
        {"woken outside a pass, then destroyed",
         [](Recorder*, Idling* i1, Recorder*, Idling* i2, Idling*) {
             i1->Idle(false);
             i2->Idle(false);
             engine::DestroyImmediate(i1);
         },
         {"a.Update", "b.Update", "i2.Update"}},
        {"woken mid-pass from before its place, destroyed by one before it",
         [](Recorder* a, Idling* i1, Recorder* b, Idling* i2, Idling*) {
             a->onUpdate = [i2] { i2->Idle(false); };
             b->onUpdate = [i2] { engine::DestroyImmediate(i2); };
             i1->Idle(false);
         },
         {"a.Update", "i1.Update", "b.Update"}},
        {"a woken one wakes another behind it, which comes in the same pass",
         [](Recorder* a, Idling*, Recorder*, Idling* i2, Idling* i3) {
             a->onUpdate = [i2] { i2->Idle(false); };
             i2->onUpdate = [i3] { i3->Idle(false); };
         },
         {"a.Update", "b.Update", "i2.Update", "i3.Update"}},
        {"a woken one destroys the one whose turn follows",
         [](Recorder* a, Idling* i1, Recorder* b, Idling*, Idling*) {
             a->onUpdate = [i1] { i1->Idle(false); };
             i1->onUpdate = [b] { engine::DestroyImmediate(b); };
         },
         {"a.Update", "i1.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* host = SceneObject::Create("host");
        auto* a = host->AddComponent<Recorder>("a");
        auto* i1 = host->AddComponent<Idling>("i1");
        auto* b = host->AddComponent<Recorder>("b");
        auto* i2 = host->AddComponent<Idling>("i2");
        auto* i3 = host->AddComponent<Idling>("i3");
        for (auto* i : {i1, i2, i3}) i->Idle(true);
        driver.RunFrames(2);
        Take();
        c.arrange(a, i1, b, i2, i3);
        driver.RunFrame();
        Calls updates;
        for (const auto& call : Take())
            if (call.ends_with(".Update")) updates.push_back(call);
        EXPECT_EQ(updates, c.want);
        engine::DestroyImmediate(host);
        driver.RunFrame();
        Take();
    }
}

// One of hundreds on an update list that waits for a fair share of changes before it is
// compacted; notes its Update and runs the changes given to it there.
class Member : public Component {
public:
    Member(int id, std::vector<int>* log) : id(id), _log(log) {}
    void Idle(bool idle) { SetUpdateIdle(idle); }
    const int id;
    std::function<void()> onUpdate;

protected:
    void Update() override {
        _log->push_back(id);
        if (onUpdate) onUpdate();
    }

private:
    std::vector<int>* _log;
};

TEST_F(SceneLifecycle, ALongListCallsTheLiveInJoinOrderWhileHolesIdleAndWokenWaitForACompaction) {
    // Every pass must call exactly the live, enabled, non-idle components that joined before
    // it began, in join order, whatever happens between frames and inside a pass (checked
    // against a model of those rules); with a few changes a frame the list is compacted only
    // every few frames, with many at once.
    enum class Op { Idle, Wake, Deactivate, Reactivate, Destroy, Create };
    struct Model {
        bool alive = true, active = true, idle = false, started = false;
        uint64_t join = 0;
    };
    std::vector<int> log;
    std::vector<Member*> members;
    std::vector<Model> model;
    std::vector<int> startQueue;  // made, not yet started: they join at the next frame's start
    uint64_t joins = 0;
    std::mt19937 random(7);
    const auto create = [&] {
        const int id = static_cast<int>(members.size());
        members.push_back(SceneObject::Create("m")->AddComponent<Member>(id, &log));
        model.emplace_back();
        startQueue.push_back(id);
    };
    // What a change does to the model of one component; a reactivated one joins at `join`.
    const auto change = [](Model& m, Op op, uint64_t join) {
        switch (op) {
            case Op::Idle:
                m.idle = true;
                break;
            case Op::Wake:
                m.idle = false;
                break;
            case Op::Deactivate:
                m.active = false;
                break;
            case Op::Reactivate:
                m.active = true;
                m.join = join;
                break;
            case Op::Destroy:
                m.alive = false;
                break;
            case Op::Create:
                break;
        }
    };
    // Applies one change to the scene and to the model alike; false if it does not apply.
    const auto apply = [&](Op op, int id) {
        Model& m = model[static_cast<size_t>(id)];
        Member* c = members[static_cast<size_t>(id)];
        if (!m.alive || !m.started || op == Op::Create) return false;
        if ((op == Op::Deactivate && !m.active) || (op == Op::Reactivate && m.active)) return false;
        switch (op) {
            case Op::Idle:
            case Op::Wake:
                c->Idle(op == Op::Idle);
                break;
            case Op::Deactivate:
            case Op::Reactivate:
                c->gameObject()->SetActive(op == Op::Reactivate);
                break;
            default:
                engine::DestroyImmediate(c->gameObject());
                break;
        }
        // A reactivated one joins at once, behind every other.
        change(m, op, op == Op::Reactivate ? ++joins : m.join);
        return true;
    };
    const auto pick = [&] { return static_cast<int>(random() % members.size()); };
    const auto someOp = [&] {
        const unsigned r = random() % 100;
        return r < 30   ? Op::Idle
               : r < 60 ? Op::Wake
               : r < 75 ? Op::Deactivate
               : r < 90 ? Op::Reactivate
                        : Op::Destroy;
    };
    for (int i = 0; i < 400; ++i) create();

    for (int frame = 0; frame < 80; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Between frames: a few changes most frames, a crowd now and then.
        const int between = frame % 17 == 16 ? 120 : static_cast<int>(random() % 8);
        for (int n = 0; n < between; ++n) {
            if (random() % 10 == 0)
                create();
            else
                apply(someOp(), pick());
        }
        // The frame's starts: the new ones join in the order they were made.
        for (int id : startQueue) {
            model[static_cast<size_t>(id)].started = true;
            model[static_cast<size_t>(id)].join = ++joins;
        }
        startQueue.clear();
        // One live, awake member runs changes to others from inside its Update.
        std::vector<int> candidates;
        for (size_t id = 0; id < model.size(); ++id)
            if (model[id].alive && model[id].active && !model[id].idle)
                candidates.push_back(static_cast<int>(id));
        ASSERT_FALSE(candidates.empty());
        const int driverId = candidates[random() % candidates.size()];
        std::vector<std::pair<Op, int>> inPass;
        for (int n = 0, count = static_cast<int>(random() % 8); n < count; ++n) {
            const int target = pick();
            if (target != driverId) inPass.emplace_back(someOp(), target);
        }
        Member* driverMember = members[static_cast<size_t>(driverId)];
        std::vector<std::pair<Op, int>> applied;
        driverMember->onUpdate = [&] {
            for (const auto& [op, id] : inPass)
                if (apply(op, id)) applied.emplace_back(op, id);
        };
        // The model's pass, over those that joined before it began, read at their turns.
        std::vector<std::pair<uint64_t, int>> order;
        for (size_t id = 0; id < model.size(); ++id)
            if (model[id].alive && model[id].active && model[id].started)
                order.emplace_back(model[id].join, static_cast<int>(id));
        std::sort(order.begin(), order.end());
        const std::vector<Model> before = model;
        log.clear();
        driver.RunFrame();
        driverMember->onUpdate = nullptr;
        // Replays the changes the driver made onto the model of the pass as it walks.
        std::vector<Model> walk = before;
        std::vector<int> want;
        for (const auto& [join, id] : order) {
            const Model& m = walk[static_cast<size_t>(id)];
            if (!m.alive || !m.active || m.join != join || m.idle) continue;
            want.push_back(id);
            if (id == driverId)
                for (const auto& [op, target] : applied)
                    change(walk[static_cast<size_t>(target)], op, UINT64_MAX);
        }
        ASSERT_EQ(log, want);
    }
}

TEST_F(SceneLifecycle, ComponentsAddedDuringAFrameStartInTheNext) {
    auto* host = SceneObject::Create("host");
    auto* spawner = host->AddComponent<Recorder>("s");
    spawner->onUpdate = [&] {
        if (engine::Time::frameCount() == 1) SceneObject::Create("new")->AddComponent<Recorder>("n");
    };
    Take();
    driver.RunFrame();
    EXPECT_EQ(Take(), (Calls{"s.Start", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
    driver.RunFrame();
    EXPECT_EQ(Take(), (Calls{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(SceneLifecycle, DestroyDuringUpdateIsSafeAndDeferredOnesGetNoMoreHooks) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b");
    auto* c = SceneObject::Create("c");
    auto* ra = a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("b");
    c->AddComponent<Recorder>("c");
    driver.RunFrame();
    Take();

    // a frees b at once and marks c and itself for the end of the frame.
    ra->onUpdate = [&] {
        engine::DestroyImmediate(b);
        engine::Destroy(c);
        engine::Destroy(a);
    };
    const engine::Ref<SceneObject> refC(c);
    driver.RunFrame();
    // Deferred destroys run in the order they were asked for.
    EXPECT_EQ(Take(), (Calls{"a.Update", "b.OnDisable", "b.OnDestroy", "c.OnDisable", "c.OnDestroy",
                             "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(refC, nullptr);
    EXPECT_EQ(engine::scene::ObjectCount(), 0u);
}

TEST_F(SceneLifecycle, RefsReadEmptyOnceTheTargetIsGone) {
    auto* obj = SceneObject::Create("obj");
    auto* child = SceneObject::Create("child", obj);
    auto* rec = child->AddComponent<Recorder>("r");
    engine::Ref<SceneObject> refObj = obj;
    engine::Ref<Recorder> refRec = rec;
    engine::Ref<Component> asBase = refRec;
    const engine::Ref<Recorder> copy = refRec;

    engine::Destroy(obj);
    EXPECT_TRUE(refObj && refRec);  // a deferred destroy waits for the end of the frame
    driver.RunFrame();
    EXPECT_FALSE(refObj);
    EXPECT_EQ(refRec, nullptr);
    EXPECT_EQ(asBase.Get(), nullptr);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(refRec, asBase);

    // A component alone.
    auto* other = SceneObject::Create("other");
    engine::Ref<Recorder> r2 = other->AddComponent<Recorder>("x");
    engine::DestroyImmediate(r2);
    EXPECT_EQ(r2, nullptr);
    EXPECT_EQ(other->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(other->componentCount(), 0u);
}

TEST_F(SceneLifecycle, TimedDestroyFollowsScaledTime) {
    engine::Ref<SceneObject> obj = SceneObject::Create("obj");
    engine::Destroy(obj, 0.5f);
    driver.RunFrames(4, 0.1f);
    EXPECT_TRUE(obj);
    driver.RunFrame(0.1f);
    EXPECT_FALSE(obj);
}

TEST_F(SceneLifecycle, DestroyAskedForInsideOnDestroyWaitsForTheTreeBeingDestroyed) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent);
    auto* other = SceneObject::Create("other");
    other->AddComponent<Recorder>("o");
    auto* rc = child->AddComponent<Recorder>("c");
    const engine::Ref<SceneObject> refParent(parent), refOther(other);
    // The child's OnDestroy frees its own parent and an unrelated object.
    rc->onDestroy = [&] {
        engine::DestroyImmediate(refParent);
        engine::DestroyImmediate(refOther);
    };
    Take();
    engine::DestroyImmediate(child);
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refOther);
    EXPECT_EQ(Take(), (Calls{"c.OnDisable", "c.OnDestroy", "o.OnDisable", "o.OnDestroy"}));
}

TEST_F(SceneLifecycle, AComponentWhoseOnDestroyDestroysItsObject) {
    auto* obj = SceneObject::Create("obj");
    auto* a = obj->AddComponent<Recorder>("a");
    obj->AddComponent<Recorder>("b");
    const engine::Ref<SceneObject> ref(obj);
    a->onDestroy = [&] { engine::DestroyImmediate(ref); };
    Take();
    engine::DestroyImmediate(a);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
}

// An activation walk whose hooks free the objects it walks stops where they went, and
// every object still gets each of its hooks once.
TEST_F(SceneLifecycle, HooksThatDestroyObjectsDuringAnActivationWalk) {
    enum class Doomed { WalkedObject, Parent, NewParent };
    struct Case {
        const char* name;
        Doomed doomed;
        bool moveUnderInactive;  // else the parent is deactivated
        Calls expected;
    };
    const Case cases[] = {
        {"the object's first hook frees it",
         Doomed::WalkedObject,
         false,
         {"p1.OnDisable", "p1.OnDestroy", "p2.OnDisable", "p2.OnDestroy", "c.OnDisable", "c.OnDestroy"}},
        {"a child's hook frees the walked parent",
         Doomed::Parent,
         false,
         {"p1.OnDisable", "p2.OnDisable", "c.OnDisable", "p1.OnDestroy", "p2.OnDestroy", "c.OnDestroy"}},
        {"a hook of the moved child frees its old parent",
         Doomed::Parent,
         true,
         {"c.OnDisable", "p1.OnDisable", "p2.OnDisable", "p1.OnDestroy", "p2.OnDestroy"}},
        {"a hook of the moved child frees its new parent",
         Doomed::NewParent,
         true,
         {"c.OnDisable", "n.OnDestroy", "c.OnDestroy"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* parent = SceneObject::Create("parent");
        auto* p1 = parent->AddComponent<Recorder>("p1");
        parent->AddComponent<Recorder>("p2");
        auto* child = SceneObject::Create("child", parent);
        auto* c = child->AddComponent<Recorder>("c");
        auto* next = SceneObject::Create("next");
        next->AddComponent<Recorder>("n");
        next->SetActive(false);
        const engine::Ref<SceneObject> refParent(parent), refChild(child), refNext(next);
        switch (k.doomed) {
            case Doomed::WalkedObject:
                p1->onDisable = [&] { engine::DestroyImmediate(refParent); };
                break;
            case Doomed::Parent:
                c->onDisable = [&] { engine::DestroyImmediate(refParent); };
                break;
            case Doomed::NewParent:
                c->onDisable = [&] { engine::DestroyImmediate(refNext); };
                break;
        }
        Take();
        if (k.moveUnderInactive)
            child->SetParent(next, false);
        else
            parent->SetActive(false);
        EXPECT_FALSE(refParent && k.doomed != Doomed::NewParent);
        EXPECT_EQ(Take(), k.expected);
        for (const auto* ref : {&refParent, &refChild, &refNext})
            if (*ref) engine::DestroyImmediate(*ref);
        Take();
    }
}

// An object keeps a few components and children inside itself and the rest on the heap: the
// order of both, and of the hooks a switch walks over them, is the same on either side.
TEST_F(SceneLifecycle, ASwitchWalksComponentsAndChildrenInOrderForAnyCount) {
    struct Case {
        size_t components, children;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {3, 7}, {4, 8}, {9, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.components) + " components, " + std::to_string(k.children) +
                     " children");
        auto* root = SceneObject::Create("root");
        std::vector<Component*> own;
        std::vector<SceneObject*> kids;
        std::vector<std::string> ownIds;
        for (size_t i = 0; i < k.components; ++i) {
            ownIds.push_back("r" + std::to_string(i));
            own.push_back(root->AddComponent<Recorder>(ownIds.back()));
        }
        for (size_t i = 0; i < k.children; ++i) {
            kids.push_back(SceneObject::Create("k" + std::to_string(i), root));
            kids.back()->AddComponent<Recorder>("k" + std::to_string(i));
        }
        auto expected = [&](const char* hook) {
            Calls out;
            for (const std::string& id : ownIds) out.push_back(id + "." + hook);
            for (const SceneObject* kid : kids) out.push_back(kid->name() + "." + hook);
            return out;
        };
        auto expectLists = [&] {
            ASSERT_EQ(root->componentCount(), own.size());
            for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(root->GetComponentAt(i), own[i]);
            EXPECT_EQ(root->GetComponentAt(own.size()), nullptr);
            ASSERT_EQ(root->childCount(), kids.size());
            for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(root->GetChild(i), kids[i]);
        };
        Take();
        expectLists();
        root->SetActive(false);
        EXPECT_EQ(Take(), expected("OnDisable"));
        root->SetActive(true);
        EXPECT_EQ(Take(), expected("OnEnable"));
        // Out of the middle, and the last child moved to the front: the rest keep their order.
        if (own.size() > 1) {
            engine::DestroyImmediate(own[own.size() / 2]);
            ownIds.erase(ownIds.begin() + static_cast<std::ptrdiff_t>(own.size() / 2));
            own.erase(own.begin() + static_cast<std::ptrdiff_t>(own.size() / 2));
        }
        if (kids.size() > 1) {
            engine::DestroyImmediate(kids[kids.size() / 2]);
            kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(kids.size() / 2));
            kids.back()->SetAsFirstSibling();
            kids.insert(kids.begin(), kids.back());
            kids.pop_back();
        }
        expectLists();
        Take();
        root->SetActive(false);
        EXPECT_EQ(Take(), expected("OnDisable"));
        engine::DestroyImmediate(root);
        Take();
    }
}

// Hooks that add or take away components and children while a switch walks them, also where
// that moves the lists from inside the object to the heap: what joins an inactive object gets
// no OnDisable, what goes gets its own hooks at once, and the walk goes on with the rest.
TEST_F(SceneLifecycle, HooksThatChangeTheListsWhileASwitchWalksThem) {
    enum class Change { AddComponent, DestroyLaterComponent, AddChild, DestroyLaterChild };
    struct Case {
        const char* name;
        size_t components, children;
        Change change;
        Calls expected;
    };
    const Case cases[] = {
        {"a component joins a full object",
         3,
         1,
         Change::AddComponent,
         {"r0.OnDisable", "x.Awake", "r1.OnDisable", "r2.OnDisable", "k0.OnDisable"}},
        {"a component joins one with room", 1, 0, Change::AddComponent, {"r0.OnDisable", "x.Awake"}},
        {"a later component goes",
         4,
         1,
         Change::DestroyLaterComponent,
         {"r0.OnDisable", "r2.OnDisable", "r2.OnDestroy", "r1.OnDisable", "r3.OnDisable", "k0.OnDisable"}},
        {"a child joins a full object",
         1,
         7,
         Change::AddChild,
         {"r0.OnDisable", "x.Awake", "k0.OnDisable", "k1.OnDisable", "k2.OnDisable", "k3.OnDisable",
          "k4.OnDisable", "k5.OnDisable", "k6.OnDisable"}},
        {"a later child goes",
         1,
         9,
         Change::DestroyLaterChild,
         {"r0.OnDisable", "k3.OnDisable", "k3.OnDestroy", "k0.OnDisable", "k1.OnDisable", "k2.OnDisable",
          "k4.OnDisable", "k5.OnDisable", "k6.OnDisable", "k7.OnDisable", "k8.OnDisable"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* root = SceneObject::Create("root");
        std::vector<Recorder*> own;
        std::vector<SceneObject*> kids;
        for (size_t i = 0; i < k.components; ++i)
            own.push_back(root->AddComponent<Recorder>("r" + std::to_string(i)));
        for (size_t i = 0; i < k.children; ++i) {
            kids.push_back(SceneObject::Create("k" + std::to_string(i), root));
            kids.back()->AddComponent<Recorder>("k" + std::to_string(i));
        }
        switch (k.change) {
            case Change::AddComponent:
                own[0]->onDisable = [root] { root->AddComponent<Recorder>("x"); };
                break;
            case Change::DestroyLaterComponent:
                own[0]->onDisable = [victim = own[2]] { engine::DestroyImmediate(victim); };
                break;
            case Change::AddChild:
                own[0]->onDisable = [root] { SceneObject::Create("x", root)->AddComponent<Recorder>("x"); };
                break;
            case Change::DestroyLaterChild:
                own[0]->onDisable = [victim = kids[3]] { engine::DestroyImmediate(victim); };
                break;
        }
        Take();
        root->SetActive(false);
        EXPECT_EQ(Take(), k.expected);
        own[0]->onDisable = nullptr;
        // Everything left comes back on, the newcomers included, in list order.
        root->SetActive(true);
        const Calls enabled = Take();
        Calls expectedOn;
        for (const std::string& call : k.expected)
            if (call.ends_with(".OnDisable"))
                expectedOn.push_back(call.substr(0, call.find('.')) + ".OnEnable");
        if (k.change == Change::AddComponent)
            expectedOn.insert(expectedOn.begin() + k.components, "x.OnEnable");
        if (k.change == Change::AddChild) expectedOn.push_back("x.OnEnable");
        std::erase_if(expectedOn, [&](const std::string& call) {
            return (k.change == Change::DestroyLaterComponent && call == "r2.OnEnable") ||
                   (k.change == Change::DestroyLaterChild && call == "k3.OnEnable");
        });
        EXPECT_EQ(enabled, expectedOn);
        engine::DestroyImmediate(root);
        Take();
    }
}

class Thrower : public Component {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(SceneLifecycle, AnExceptionFromAHookIsLoggedAndTheFrameGoesOn) {
    SceneObject::Create("bad")->AddComponent<Thrower>();
    SceneObject::Create("good")->AddComponent<Recorder>("g");
    driver.RunFrames(2);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Exception, "boom"));
    EXPECT_EQ(Log().Count(engine::log::Level::Exception), 2u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "g.Update"), 2);
}

class Probe : public Component {
public:
    Probe() : seenInConstructor(gameObject()) {}
    SceneObject* seenInConstructor;
};

TEST_F(SceneLifecycle, ComponentLookupFindsDerivedTypesAndRespectsActivity) {
    auto* root = SceneObject::Create("root");
    auto* mid = SceneObject::Create("mid", root);
    auto* leaf = SceneObject::Create("leaf", mid);
    auto* probe = leaf->AddComponent<Probe>();
    auto* rec = mid->AddComponent<Recorder>("m");
    EXPECT_EQ(probe->seenInConstructor, leaf);
    EXPECT_EQ(leaf->GetComponent<Component>(), probe);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), probe);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), rec);
    EXPECT_EQ(root->GetComponentsInChildren<Component>().size(), 2u);

    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), probe);
    EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 2u);
}

}  // namespace
