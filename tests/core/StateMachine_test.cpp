/*
 * Checks a state machine by recording which hooks it calls on its states and in what order. State
 * classes append a line through a shared trace pointer, which the fixture aims at its own vector
 * for the length of one test. The fixture registers three states on one scene object and then
 * empties the trace, so a test sees just what its own calls cause. Tests drive the machine through
 * state changes, removals and ticks, and mostly compare the whole trace, so an extra, missing or
 * reordered call fails. Refused calls are checked through their log text and the unchanged state.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/FSMSystem.h"
#include "core/Msg.h"
#include "engine/frame/TestDriver.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

// The fixture registers the first three; Never stays unregistered there, so tests can use it as an
// unknown id.
enum class EState : int32_t { Idle = 0, Run = 1, Jump = 2, Never = 9 };
const char* EnumName(EState s) {
    switch (s) {
        case EState::Idle:
            return "Idle";
        case EState::Run:
            return "Run";
        case EState::Jump:
            return "Jump";
        case EState::Never:
            return "Never";
    }
    // Reached for values that match no enumerator, such as 40 cast to EState, so the trace of such
    // a state reads "?.tick".
    return "?";
}

// Hooks write through this without a null check, so it must be set before the first state is added
// and stay set until the last one has exited.
std::vector<std::string>* g_trace = nullptr;

// Traces "<id>.<what>" for its hooks; behaviour is switched by fields set in the test.
class Traced : public FSMState<EState> {
public:
    void OnInited() override { Note("inited"); }
    // The chained change comes last because it re-enters the machine: this state's Exit and the
    // next state's Enter both run before ChangeState returns here.
    void Enter(const FSMParams& parameters) override {
        Note("enter");
        params = parameters;
        if (subscribe) ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnLogin);
        if (startRoutine) StartRoutine(Forever());
        if (chainTo) {
            // The target is copied out and the option emptied before the call, so a chain fires
            // once and a later entry of the same state stays put.
            const EState to = *chainTo;
            chainTo.reset();
            pFsm()->ChangeState(to);
        }
    }
    void Exit() override {
        Note("exit");
        // With the flag off the base class never hears of the exit, so whatever it would have
        // ended, such as the event subscription, lives on.
        if (callBaseExit) FSMState::Exit();
    }
    void OnEvent(const ObserverSystem::Msg::Base&) override { Note("event"); }
    void Tick() override { Note("tick"); }
    void LateTick() override { Note("late"); }

    bool subscribe = false;
    bool startRoutine = false;
    bool callBaseExit = true;
    std::optional<EState> chainTo;
    FSMParams params;

private:
    void Note(const char* what) { g_trace->push_back(std::string(EnumName(Id())) + "." + what); }
    // Suspends once per frame without ever finishing, so it ends only when something stops it from
    // outside.
    static engine::Routine Forever() {
        for (;;) co_await engine::NextFrame();
    }
};

class StateMachine : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        g_trace = &trace;
        owner = engine::SceneObject::Create("owner");
        idle = fsm.AddState<Traced>(owner, EState::Idle);
        run = fsm.AddState<Traced>(owner, EState::Run);
        jump = fsm.AddState<Traced>(owner, EState::Jump);
        // Drops whatever adding the states recorded, so each test starts from an empty trace.
        trace.clear();
    }
    void TearDown() override {
        // Must come before the pointer is cleared: removing the states runs Exit on the current
        // one, and that writes to the trace.
        fsm.RemoveAllState();
        CleanWorld::TearDown();
        g_trace = nullptr;
    }
    std::vector<std::string> trace;
    engine::SceneObject* owner = nullptr;
    FSMSystem<EState> fsm;
    // Plain pointers to states on the owner. They dangle once a removed state is destroyed, so
    // tests that remove states watch them through engine::Ref instead.
    Traced* idle = nullptr;
    Traced* run = nullptr;
    Traced* jump = nullptr;
    engine::frame::TestDriver driver;
};

using V = std::vector<std::string>;

TEST_F(StateMachine, AddingInitsOnceLeavesDisabledAndRefusesDuplicatesAndMissingObjects) {
    trace.clear();
    EXPECT_FALSE(idle->enabled());
    EXPECT_EQ(idle->Id(), EState::Idle);
    EXPECT_EQ(fsm.GetState(EState::Run), run);

    EXPECT_EQ(fsm.AddState<Traced>(owner, EState::Idle), nullptr);
    EXPECT_TRUE(
        Log().Contains(engine::log::Level::Error,
                       "FSM ERROR: Impossible to add state 'Idle' because state has already been added"));
    EXPECT_EQ(fsm.GetState(EState::Idle), idle);
    EXPECT_TRUE(trace.empty());  // no second OnInited anywhere
    // Still three components, so the refused duplicate left nothing behind on the owner.
    EXPECT_EQ(owner->GetComponents<Traced>().size(), 3u);

    EXPECT_EQ(fsm.AddState<Traced>(nullptr, EState::Never), nullptr);
    EXPECT_TRUE(
        Log().Contains(engine::log::Level::Error, "FSM ERROR: gameObj null reference is not allowed"));
    EXPECT_EQ(fsm.GetState(EState::Never), nullptr);

    fsm.ReStateOnInited();
    EXPECT_EQ(trace, (V{"Idle.inited", "Run.inited", "Jump.inited"}));
}

TEST_F(StateMachine, ChangesTrackThePreviousStateAndEnableOnlyTheCurrent) {
    fsm.ChangeState(EState::Idle, false, {std::string("hello"), 3});
    EXPECT_EQ(fsm.GetCurrentState(), idle);
    EXPECT_EQ(fsm.GetPreviousState(), nullptr);
    // Asserted rather than expected, because the next line indexes the second element.
    ASSERT_EQ(idle->params.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(idle->params[1]), 3);

    fsm.ChangeState(EState::Run);
    EXPECT_EQ(fsm.GetPreviousState(), idle);
    EXPECT_EQ(fsm.GetPreviousStateID(), EState::Idle);
    EXPECT_EQ(fsm.GetCurrentStateID(), EState::Run);
    EXPECT_FALSE(idle->enabled());
    EXPECT_TRUE(run->enabled());
    EXPECT_FALSE(jump->enabled());
    EXPECT_EQ(trace, (V{"Idle.enter", "Idle.exit", "Run.enter"}));

    // Unknown id: logged, the current state keeps running.
    trace.clear();
    fsm.ChangeState(EState::Never);
    EXPECT_TRUE(Log().Contains(
        engine::log::Level::Error,
        "FSM ERROR: Impossible to add transition state 'Never'. It was not on the list of stateList"));
    EXPECT_EQ(fsm.GetCurrentState(), run);
    EXPECT_TRUE(trace.empty());
}

TEST_F(StateMachine, TheOverrideFlagDecidesWhetherTheCurrentStateIsEnteredAgain) {
    fsm.ChangeState(EState::Idle);
    fsm.ChangeState(EState::Run);
    trace.clear();

    fsm.ChangeState(EState::Run);
    EXPECT_TRUE(trace.empty());
    // The refused change must not shift the history: if it did, the previous state would now be
    // Run.
    EXPECT_EQ(fsm.GetPreviousState(), idle);

    fsm.ChangeState(EState::Run, true);
    EXPECT_EQ(trace, (V{"Run.exit", "Run.enter"}));
    // A forced re-entry counts as a real change, so Run becomes its own predecessor.
    EXPECT_EQ(fsm.GetPreviousState(), run);
    EXPECT_TRUE(run->enabled());
}

TEST_F(StateMachine, AChangeFromInsideEnterRunsToTheEndOfTheChain) {
    idle->chainTo = EState::Run;
    run->chainTo = EState::Jump;
    fsm.ChangeState(EState::Idle);
    EXPECT_EQ(trace, (V{"Idle.enter", "Idle.exit", "Run.enter", "Run.exit", "Jump.enter"}));
    EXPECT_EQ(fsm.GetCurrentState(), jump);
    EXPECT_EQ(fsm.GetPreviousState(), run);
    // Each outer ChangeState is still on the stack while the inner one runs, so it must not enable
    // its own state again after the chain has moved on.
    EXPECT_FALSE(idle->enabled());
    EXPECT_FALSE(run->enabled());
    EXPECT_TRUE(jump->enabled());
}

TEST_F(StateMachine, OnlyTheBaseExitEndsSubscriptionsAndRoutines) {
    struct Case {
        bool callBaseExit;
        size_t eventsAfterLeaving;
    };
    for (const Case& tc : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(tc.callBaseExit ? "base exit" : "own exit only");
        // Drops the registration a former pass may have left, so the count below comes from this
        // pass alone.
        ObserverSystem::Handler::ClearListener();
        idle->callBaseExit = tc.callBaseExit;
        idle->subscribe = true;
        idle->startRoutine = true;
        fsm.ChangeState(EState::Idle, true);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnLogin());
        fsm.ChangeState(EState::Run);
        // Forgets the event received while Idle was current; just the broadcast after leaving is
        // counted, giving 0 with the base exit and 1 without.
        trace.clear();
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnLogin());
        EXPECT_EQ(static_cast<size_t>(std::count(trace.begin(), trace.end(), "Idle.event")),
                  tc.eventsAfterLeaving);
        // The engine stops a disabled component's routines either way; the base exit already
        // has, before the machine disables the state.
        if (tc.callBaseExit) {
            EXPECT_EQ(engine::routine::CountOwnedBy(idle), 0u);
        }
    }
}

TEST_F(StateMachine, TicksReachOnlyTheCurrentState) {
    fsm.Tick();  // no current state yet
    fsm.ChangeState(EState::Run);
    trace.clear();
    fsm.Tick();
    fsm.LateTick();
    // Traced does not override the slow tick, so this call must add nothing to the trace.
    fsm.Tick_Slow();
    EXPECT_EQ(trace, (V{"Run.tick", "Run.late"}));
}

// Declares only the slow tick.
class SlowOnly : public FSMState<EState> {
public:
    void Tick_Slow() override { g_trace->push_back(std::string(EnumName(Id())) + ".slow"); }
};
// Declares no tick of its own but inherits Traced's.
class TracedHeir : public Traced {};
// Keeps every default.
class Quiet : public FSMState<EState> {};

// A machine calls only the ticks a state's class declares, itself or through a base between
// it and the state base, and follows the class a re-added id gets.
TEST_F(StateMachine, TicksReachTheStatesThatDeclareThemWhereverDeclared) {
    // Frees ids 0 to 2 so the rows below can give them other classes. The fixture's state pointers
    // must not be used after this.
    fsm.RemoveAllState();
    // Clears the trace first, which removes the enter and exit notes of the preceding change. The
    // late tick runs last, so "tick" comes before "late" in the expected lists. The trace is
    // returned as a copy.
    auto runTicks = [&] {
        trace.clear();
        fsm.Tick();
        fsm.Tick_Slow();
        fsm.Tick_Sec1();
        fsm.Tick_Min1();
        fsm.LateTick();
        return trace;
    };
    struct Case {
        const char* what;
        int32_t id;
        std::function<FSMState<EState>*()> add;
        V ticks;
    };
    const auto id = [](int32_t n) { return static_cast<EState>(n); };
    // Row order matters: the last two rows reuse ids 0 and 9, which earlier rows gave to another
    // class. A machine that remembered ticks by id without refreshing them would still send
    // "Idle.tick" to the now quiet state.
    const Case cases[] = {
        {"its own", 0, [&] { return fsm.AddState<Traced>(owner, id(0)); }, {"Idle.tick", "Idle.late"}},
        {"a base's", 1, [&] { return fsm.AddState<TracedHeir>(owner, id(1)); }, {"Run.tick", "Run.late"}},
        {"the slow one only", 2, [&] { return fsm.AddState<SlowOnly>(owner, id(2)); }, {"Jump.slow"}},
        {"none", 9, [&] { return fsm.AddState<Quiet>(owner, id(9)); }, {}},
        {"a large id", 40, [&] { return fsm.AddState<TracedHeir>(owner, id(40)); }, {"?.tick", "?.late"}},
        {"a re-added id, now quiet", 0, [&] { return fsm.AddState<Quiet>(owner, id(0)); }, {}},
        {"a re-added id, now slow", 9, [&] { return fsm.AddState<SlowOnly>(owner, id(9)); }, {"Never.slow"}},
    };
    for (const Case& c : cases) {
        // True only for the two re-added ids. Neither is current at that point: 40 is while 0 is
        // replaced, and 0 is while 9 is replaced.
        if (fsm.GetState(id(c.id))) fsm.RemoveState(id(c.id));
        ASSERT_NE(c.add(), nullptr) << c.what;
        fsm.ChangeState(id(c.id));
        EXPECT_TRUE(fsm.IsCurrent(id(c.id))) << c.what;
        EXPECT_EQ(runTicks(), c.ticks) << c.what;
    }
    // Removed, the current state is no longer current and gets no tick.
    fsm.ChangeState(id(1));
    fsm.RemoveState(id(1));
    EXPECT_FALSE(fsm.IsCurrent(id(1)));
    // EState{} is 0, the same as Idle, and a state with that id is still registered. Having no
    // current state must not be mistaken for having the zero id as current.
    EXPECT_FALSE(fsm.IsCurrent(EState{}));
    EXPECT_EQ(runTicks(), V{});
}

TEST_F(StateMachine, RemovingTheCurrentStateExitsItOnceAndLeavesNoCurrentState) {
    fsm.ChangeState(EState::Idle);
    fsm.ChangeState(EState::Run);
    trace.clear();
    // Tells whether the object still exists, which the raw pointer cannot do after the removal.
    const engine::Ref<Traced> removed(run);

    fsm.RemoveState(EState::Run);
    EXPECT_EQ(trace, (V{"Run.exit"}));
    EXPECT_EQ(fsm.GetCurrentState(), nullptr);
    EXPECT_EQ(fsm.GetState(EState::Run), nullptr);
    fsm.Tick();
    // Still the single "Run.exit", so the tick after the removal reached no state.
    EXPECT_EQ(trace.size(), 1u);
    driver.RunFrame();
    EXPECT_FALSE(removed);  // destroyed at the end of the frame

    // The next change exits nothing and leaves no previous state.
    trace.clear();
    fsm.ChangeState(EState::Jump);
    EXPECT_EQ(trace, (V{"Jump.enter"}));
    // Idle was the previous state before the removal, but this change started from no state at
    // all, so there is nothing to report.
    EXPECT_EQ(fsm.GetPreviousState(), nullptr);

    fsm.RemoveState(EState::Run);
    EXPECT_TRUE(
        Log().Contains(engine::log::Level::Error,
                       "FSM ERROR: Impossible to delete state 'Run'. It was not on the list of stateList"));
}

TEST_F(StateMachine, RemovingAllStatesExitsTheCurrentOnceAndEmptiesTheMachine) {
    fsm.ChangeState(EState::Idle);
    fsm.ChangeState(EState::Jump);
    trace.clear();
    // One reference per state, since all three must be destroyed, not just the one that was
    // current.
    const engine::Ref<Traced> a(idle), b(run), c(jump);

    fsm.RemoveAllState();
    EXPECT_EQ(trace, (V{"Jump.exit"}));
    EXPECT_EQ(fsm.GetCurrentState(), nullptr);
    EXPECT_EQ(fsm.GetPreviousState(), nullptr);
    EXPECT_EQ(fsm.StateCount(), 0u);
    fsm.Tick();
    EXPECT_EQ(trace.size(), 1u);
    driver.RunFrame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
}

// An owner that keeps a view of its state is told at every change of the current state,
// with the new one already current and not yet entered; refused changes tell nothing.
TEST_F(StateMachine, StatesAreFoundByTheirIdsAfterRemovalsWhateverTheNumbers) {
    fsm.RemoveAllState();
    // Small ids, the largest small ones, larger ones and a negative one, in a mixed order.
    const int32_t numbers[] = {2, 31, 40, 0, -3, 32, 1, 9};
    for (int32_t n : numbers) ASSERT_NE(fsm.AddState<Traced>(owner, static_cast<EState>(n)), nullptr) << n;
    struct Case {
        const char* what;
        std::vector<int32_t> removed;
    };
    const Case cases[] = {
        {"none removed", {}},
        {"the first and the last added", {2, 9}},
        {"a small one and a large one in the middle", {0, 40}},
        {"the largest small one and the smallest large one", {31, 32}},
    };
    // Grows over the cases, so each one also checks that earlier removals still hold. After the
    // last case six of the eight ids are gone and only -3 and 1 remain.
    std::vector<int32_t> gone;
    for (const Case& c : cases) {
        for (int32_t n : c.removed) {
            // In the second case this also removes the current state: the pass before ended by
            // changing to 9, the last number in the list.
            fsm.RemoveState(static_cast<EState>(n));
            gone.push_back(n);
        }
        for (int32_t n : numbers) {
            const auto id = static_cast<EState>(n);
            const bool removed = std::find(gone.begin(), gone.end(), n) != gone.end();
            FSMState<EState>* state = fsm.GetState(id);
            EXPECT_EQ(state == nullptr, removed) << c.what << ": " << n;
            // Skips the lines below, which would dereference the null state.
            if (removed) continue;
            EXPECT_EQ(state->Id(), id) << c.what << ": " << n;
            fsm.ChangeState(id);
            EXPECT_EQ(fsm.GetCurrentState(), state) << c.what << ": " << n;
            EXPECT_EQ(fsm.GetCurrentStateID(), id) << c.what << ": " << n;
        }
    }
    EXPECT_EQ(fsm.StateCount(), std::size(numbers) - gone.size());
    fsm.RemoveAllState();
    EXPECT_EQ(fsm.GetState(EState::Run), nullptr);
    // The same ids can be added again once gone.
    EXPECT_NE(fsm.AddState<Traced>(owner, EState::Run), nullptr);
    EXPECT_NE(fsm.GetState(EState::Run), nullptr);
    EXPECT_EQ(fsm.GetState(EState::Idle), nullptr);
}

TEST_F(StateMachine, TheOwnerIsToldOfEveryChangeOfTheCurrentStateBeforeItEnters) {
    // The callback captures nothing and gets the machine back through the untyped pointer
    // registered with it, so that pointer must stay valid as long as the machine can report
    // changes.
    fsm.pOnChanged(
        [](void* self) {
            auto* machine = static_cast<FSMSystem<EState>*>(self);
            const auto* current = machine->GetCurrentState();
            g_trace->push_back(std::string("told.") + (current ? EnumName(current->Id()) : "none"));
        },
        &fsm);
    fsm.ChangeState(EState::Idle);
    fsm.ChangeState(EState::Idle);   // already current, no override
    fsm.ChangeState(EState::Never);  // unknown
    run->chainTo = EState::Jump;
    fsm.ChangeState(EState::Run);
    // The two refused changes leave no entry. In the chain, "told.Jump" follows "Run.exit", so the
    // owner hears of each step and not just of the final state.
    EXPECT_EQ(trace, (V{"told.Idle", "Idle.enter", "Idle.exit", "told.Run", "Run.enter", "Run.exit",
                        "told.Jump", "Jump.enter"}));
    trace.clear();
    fsm.RemoveState(EState::Idle);  // not the current one
    fsm.RemoveState(EState::Jump);
    // The exit runs first and the owner is told afterwards, when no state is current any more.
    // Removing Idle, which was not current, added neither an exit nor a notice.
    EXPECT_EQ(trace, (V{"Jump.exit", "told.none"}));
    // Run no longer chains, because its first entry emptied chainTo; otherwise it would now ask
    // for Jump, which has been removed.
    fsm.ChangeState(EState::Run);
    trace.clear();
    fsm.RemoveAllState();
    EXPECT_EQ(trace, (V{"Run.exit", "told.none"}));
}

}  // namespace
