/*
 * Checks how coroutines run by the engine are started, stopped and kept in order. StartRoutine
 * runs a routine up to its first wait at once, and each later frame of the driver resumes those
 * that are due, so a counter stands at one plus the number of frames it lived through. The
 * routines sit in reusable slots in state shared by the whole world and can be stopped by handle,
 * name, tag or owner. Many expected numbers follow from this first immediate step, so a change to
 * it shifts them throughout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using engine::Routine;
using engine::SceneObject;
namespace routine = engine::routine;

class RoutineControl : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

// Never ends by itself, so it stays in the running count until something stops it. The int must
// outlive the routine.
Routine Count(int* n) {
    for (;;) {
        ++*n;
        co_await engine::NextFrame();
    }
}

class Owner : public engine::Component {};

TEST_F(RoutineControl, StopByHandleNameTagAndOwner) {
    auto* obj = SceneObject::Create("obj");
    auto* a = obj->AddComponent<Owner>();
    auto* b = obj->AddComponent<Owner>();
    int n[6] = {};
    auto h0 = a->StartRoutine(Count(&n[0]));
    a->StartRoutine(Count(&n[1]), {.name = "named"});
    b->StartRoutine(Count(&n[2]), {.name = "named"});
    engine::StartRoutine(nullptr, Count(&n[3]), {.tag = "fx"});
    engine::StartRoutine(b, Count(&n[4]), {.tag = "fx"});
    b->StartRoutine(Count(&n[5]));
    EXPECT_EQ(routine::RunningCount(), 6u);

    EXPECT_TRUE(routine::Stop(h0));
    // A handle stays usable after its routine has stopped: a second Stop finds nothing and returns
    // false.
    EXPECT_FALSE(routine::Stop(h0));
    EXPECT_FALSE(h0.IsRunning());
    EXPECT_EQ(a->StopRoutine("named"), 1u);  // only a's own
    // A tag reaches across owners: one of these two has no owner and the other belongs to b.
    EXPECT_EQ(routine::StopByTag("fx"), 2u);
    // Left are b's "named" routine and its unnamed one. These two get the single frame below,
    // which is why n[2] and n[5] end at 2.
    EXPECT_EQ(routine::CountOwnedBy(b), 2u);
    driver.RunFrame();
    EXPECT_EQ(routine::StopByOwner(b), 2u);
    EXPECT_EQ(routine::RunningCount(), 0u);
    driver.RunFrames(3);
    // Each ran its first step; the ones stopped after a frame ran a second.
    EXPECT_EQ((std::vector<int>(n, n + 6)), (std::vector<int>{1, 1, 2, 1, 1, 2}));
}

// The co_return makes this a coroutine although it never waits, so it is over before StartRoutine
// returns.
Routine Once() {
    co_return;
}

TEST_F(RoutineControl, NamesAndTagsMatchWholeWordsAndLeaveWithTheirRoutine) {
    int n[4] = {};
    const std::string longName = "a.routine.name.longer.than.short.texts";
    engine::StartRoutine(nullptr, Count(&n[0]), {.name = longName});
    engine::StartRoutine(nullptr, Count(&n[1]), {.name = std::string(longName) + ".2", .tag = "t"});
    engine::StartRoutine(nullptr, Count(&n[2]));
    // Ends in its first step: its slot goes to the next start, which has no name.
    engine::StartRoutine(nullptr, Once(), {.name = "ended", .tag = "t"});
    // If the name or tag of the ended routine stayed with the slot, this one would be stopped by
    // "ended" or counted under "t" below.
    engine::StartRoutine(nullptr, Count(&n[3]));
    struct Case {
        const char* what;
        size_t (*stop)();
        size_t stopped;
    };
    // The cases run in order on the same four routines, so each count depends on those before: 1,
    // 1 and 2 stopped, and none left.
    const Case cases[] = {
        {"a word never given", [] { return routine::StopByName("never.given"); }, 0},
        {"an ended routine's name", [] { return routine::StopByName("ended"); }, 0},
        {"a name that another begins with",
         [] { return routine::StopByName(std::string("a.routine.name.longer.than.short.texts")); }, 1},
        {"the longer one, by its tag", [] { return routine::StopByTag("t"); }, 1},
        {"no name: the unnamed ones", [] { return routine::StopByName(""); }, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.stop(), c.stopped) << c.what;
    EXPECT_EQ(routine::RunningCount(), 0u);
}

// Logs its name each frame; what it does at its second step is its case's.
Routine Stepper(std::string name, std::vector<std::string>* log, std::function<void()> atSecond) {
    // The name and the function are taken by value and so live as long as the routine. The log is
    // a plain pointer and must outlive it.
    log->push_back(name);
    co_await engine::NextFrame();
    log->push_back(name);
    // Runs after the name is logged and in the middle of the pass, so the action changes the set
    // of routines while the engine is going through it.
    if (atSecond) atSecond();
    for (;;) {
        co_await engine::NextFrame();
        log->push_back(name);
    }
}

TEST_F(RoutineControl, APassKeepsItsOrderAsRoutinesEndStartOrTheWorldResetsInIt) {
    struct Case {
        const char* what;
        int acting;  // which of a..e acts at its second step
        std::function<void(std::vector<std::string>*)> act;
        std::vector<std::string> thirdFrame;  // who runs in the frame after
        size_t running;
    };
    const Case cases[] = {
        {"one stops itself", 1, [](auto*) { routine::StopByName("b"); }, {"a", "c", "d", "e"}, 4},
        {"one stops those after it",
         1,
         [](auto*) {
             routine::StopByName("c");
             routine::StopByName("e");
         },
         {"a", "b", "d"},
         3},
        {"one starts another",
         2,
         [](auto* log) { engine::StartRoutine(nullptr, Stepper("new", log, nullptr), {.name = "new"}); },
         {"a", "b", "c", "d", "e", "new"},
         6},
        {"one resets the world", 2, [](auto*) { engine::world::Reset(); }, {}, 0},
    };
    for (const Case& c : cases) {
        // Ends the routines left by the case before, whose log went out of scope with its loop
        // turn.
        engine::world::Reset();
        std::vector<std::string> log;
        const char* names[] = {"a", "b", "c", "d", "e"};
        for (int i = 0; i < 5; ++i) {
            std::function<void()> act;
            if (i == c.acting) act = [&] { c.act(&log); };
            engine::StartRoutine(nullptr, Stepper(names[i], &log, act), {.name = names[i]});
        }
        // All five took their first step when started. The acting one changes the set in this
        // frame, and the log is then cleared, so the comparison sees just the frame after. With c
        // starting "new", that frame runs a to e and then the newcomer.
        driver.RunFrame();  // every second step
        log.clear();
        driver.RunFrame();
        EXPECT_EQ(log, c.thirdFrame) << c.what;
        EXPECT_EQ(routine::RunningCount(), c.running) << c.what;
    }
}

Routine Sleeper(std::vector<std::string>* log) {
    co_await engine::WaitForSeconds(0.5);
    log->push_back("sleeper");
}

// A pass skips a routine waiting on time by what it noted of it: once the routine is stopped
// and its slot goes to another, neither may follow the other's timing.
TEST_F(RoutineControl, ASlotTakenOverFromARoutineWaitingOnTimeFollowsItsNewRoutine) {
    std::vector<std::string> log;
    auto sleeper = engine::StartRoutine(nullptr, Sleeper(&log));
    driver.RunFrame(0.1f);  // the pass has seen it wait
    ASSERT_TRUE(routine::Stop(sleeper));
    auto stepper = engine::StartRoutine(nullptr, Stepper("new", &log, nullptr));
    // Without the shared slot the test would prove nothing, so this is checked before going on.
    ASSERT_EQ(stepper.index(), sleeper.index());
    // Starts at 0.1 s and is due at 0.6 s, while the stopped sleeper was due at 0.5 s. The frames
    // at 0.5, 0.6 and 0.7 s therefore log "new", then "new" and "sleeper", then "new". An entry
    // one frame earlier would mean the old timing had lived on.
    auto late = engine::StartRoutine(nullptr, Sleeper(&log));
    log.clear();
    driver.RunFrames(3, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"new", "new", "new"}));
    driver.RunFrames(3, 0.1f);  // past the first sleeper's end
    EXPECT_EQ(log, (std::vector<std::string>{"new", "new", "new", "new", "new", "sleeper", "new"}));
    EXPECT_FALSE(late.IsRunning());
    EXPECT_EQ(routine::RunningCount(), 1u);
}

TEST_F(RoutineControl, OwnersStopTheirRoutinesWhenDisabledDeactivatedOrDestroyed) {
    auto* obj = SceneObject::Create("obj");
    auto* comp = obj->AddComponent<Owner>();
    int n = 0;
    comp->StartRoutine(Count(&n));
    comp->SetEnabled(false);
    EXPECT_EQ(routine::RunningCount(), 0u);

    // A disabled owner cannot start one.
    const auto refused = comp->StartRoutine(Count(&n));
    // A refused start still returns a handle, one that is not running. The routine does not take
    // even its first step, so n stays at 1.
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "cannot start"));
    EXPECT_EQ(n, 1);

    comp->SetEnabled(true);
    comp->StartRoutine(Count(&n));
    engine::StartRoutine(obj, Count(&n));  // the object itself as owner
    obj->SetActive(false);
    EXPECT_EQ(routine::RunningCount(), 0u);

    obj->SetActive(true);
    comp->StartRoutine(Count(&n));
    engine::DestroyImmediate(obj);
    EXPECT_EQ(routine::RunningCount(), 0u);
    driver.RunFrames(2);
    // Four starts were accepted and no frame ran while one of them was alive, so n is the number
    // of first steps.
    EXPECT_EQ(n, 4);
}

class EarlyStarter : public engine::Component {
public:
    explicit EarlyStarter(bool disableInAwake) : _disable(disableInAwake) {}
    int n = 0;

protected:
    // Awake runs inside AddComponent, so the routine starts before the caller has the pointer. Its
    // first step is taken even when the next line disables the component, which leaves n at 1 for
    // the dropped one and 1 + 2 frames = 3 for the kept one.
    void Awake() override {
        StartRoutine(Count(&n));
        if (_disable) SetEnabled(false);
    }

private:
    bool _disable;
};

TEST_F(RoutineControl, RoutinesStartedInAwakeFollowTheComponentsState) {
    auto* obj = SceneObject::Create("obj");
    auto* kept = obj->AddComponent<EarlyStarter>(false);
    auto* dropped = obj->AddComponent<EarlyStarter>(true);
    EXPECT_EQ(routine::CountOwnedBy(kept), 1u);
    EXPECT_EQ(routine::CountOwnedBy(dropped), 0u);
    driver.RunFrames(2);
    EXPECT_EQ(kept->n, 3);
    EXPECT_EQ(dropped->n, 1);
}

Routine Throws(int* steps) {
    ++*steps;
    co_await engine::NextFrame();
    ++*steps;
    throw std::runtime_error("kaput");
}

TEST_F(RoutineControl, AnEscapedExceptionIsLoggedAndEndsThatRoutineOnly) {
    int steps = 0, other = 0;
    auto bad = engine::StartRoutine(nullptr, Throws(&steps), {.name = "bad"});
    auto good = engine::StartRoutine(nullptr, Count(&other));
    driver.RunFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    // One first step and three frames: the exception next to it cost this routine no step.
    EXPECT_EQ(other, 4);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Exception, "routine 'bad': kaput"));
}

class SelfDestroyer : public engine::Component {
public:
    int after = 0;
    Routine Run(int* sawEnd) {
        co_await engine::NextFrame();
        engine::DestroyImmediate(gameObject());  // this component is gone from here on
        // Only the parameter, which is kept in the coroutine's own frame, may be used here;
        // touching a member would reach into the destroyed component. The step still runs on to
        // its next wait, so the count becomes 1.
        ++*sawEnd;
        co_await engine::NextFrame();
        ++*sawEnd;  // never reached: the routine ended with its owner
    }
};

TEST_F(RoutineControl, ARoutineMayStopOrDestroyItsOwnOwnerMidStep) {
    int sawEnd = 0;
    auto* comp = SceneObject::Create("obj")->AddComponent<SelfDestroyer>();
    auto h = comp->StartRoutine(comp->Run(&sawEnd));
    driver.RunFrames(3);
    EXPECT_EQ(sawEnd, 1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(routine::RunningCount(), 0u);
    EXPECT_EQ(engine::scene::ObjectCount(), 0u);
}

// A billion seconds is over thirty years, so in these tests it stays idle until stopped.
Routine Waits() {
    co_await engine::WaitForSeconds(1e9);
}

TEST_F(RoutineControl, IdleRoutinesReuseTheirSlots) {
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 1000; ++i) engine::StartRoutine(nullptr, Waits(), {.tag = "idle"});
        driver.RunFrames(2);
        EXPECT_EQ(routine::StopByTag("idle"), 1000u);
    }
    EXPECT_EQ(routine::RunningCount(), 0u);
    auto h = engine::StartRoutine(nullptr, Waits());
    // Three thousand routines have come and gone, but no more than a thousand at a time. An index
    // below 1000 shows that the slots grow with the peak and not with the total.
    EXPECT_LT(h.index(), 1000u);
}

}  // namespace
