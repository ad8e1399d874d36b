/*
 * Builds the tutorial state machine, ticks it and routes guide mission shortcuts into hint states.
 * Start registers the states and enters Idle; from then on a routine calls Tick on the slow-update
 * segment while LateUpdate calls LateTick. A shortcut press maps the mission's key to the first
 * state of its hint and forces the change there, handing the mission item along as the state's
 * parameter. Destroying the object stops the routine by its tag.
 */
#include "tutorial/TutorialManager.h"

#include "tutorial/TutorialState.h"
#include "tutorial/TutorialState_Hint.h"
#include "tutorial/TutorialState_Idle.h"
#include "tutorial/TutorialState_Main.h"
#include "tutorial/TutorialState_Tracks.h"

namespace {

constexpr const char* kTickTag = "Tutorial";

// Binds a state class to its id and owner. Nothing ties the class to the id at compile time, so a
// mismatched pair would still build and run under the wrong id.
template <class S>
void Add(FSMSystem<ETutorialState>& fsm, engine::SceneObject* owner, ETutorialState id) {
    fsm.AddState<S>(owner, id);
}

}  // namespace

// A state that HintOf or another state names as a target has to be registered here, so a new state
// needs a line in this list besides its class and its enum value.
void TutorialManager::InitStates() {
    using E = ETutorialState;
    engine::SceneObject* owner = gameObject();
    // Clearing first lets this run again without leaving the earlier states in the machine.
    _fsm.RemoveAllState();
    Add<TutorialState_Nothing>(_fsm, owner, E::Nothing);
    Add<TutorialState_Idle>(_fsm, owner, E::Idle);
    Add<TutorialState_Main_Step_00>(_fsm, owner, E::Main_Step_00);
    Add<TutorialState_Main_Step_01>(_fsm, owner, E::Main_Step_01);
    Add<TutorialState_Main_Step_02>(_fsm, owner, E::Main_Step_02);
    Add<TutorialState_Main_Step_03>(_fsm, owner, E::Main_Step_03);
    Add<TutorialState_Main_Step_04>(_fsm, owner, E::Main_Step_04);
    Add<TutorialState_Main_Step_05>(_fsm, owner, E::Main_Step_05);
    Add<TutorialState_Main_Step_06>(_fsm, owner, E::Main_Step_06);
    Add<TutorialState_Main_Step_07>(_fsm, owner, E::Main_Step_07);
    Add<TutorialState_Main_Step_08>(_fsm, owner, E::Main_Step_08);
    Add<TutorialState_Ego_Step_00>(_fsm, owner, E::Ego_Step_00);
    Add<TutorialState_Ego_Step_01>(_fsm, owner, E::Ego_Step_01);
    Add<TutorialState_Ego_Step_02>(_fsm, owner, E::Ego_Step_02);
    Add<TutorialState_Exhibition_Step_00>(_fsm, owner, E::Exhibition_Step_00);
    Add<TutorialState_Mine_Step_00>(_fsm, owner, E::Mine_Step_00);
    Add<TutorialState_Mine_Step_01>(_fsm, owner, E::Mine_Step_01);
    Add<TutorialState_Mine_Step_02>(_fsm, owner, E::Mine_Step_02);
    Add<TutorialState_Maze_Step_00>(_fsm, owner, E::Maze_Step_00);
    Add<TutorialState_Maze_Step_01>(_fsm, owner, E::Maze_Step_01);
    Add<TutorialState_Maze_Step_02>(_fsm, owner, E::Maze_Step_02);
    Add<TutorialState_Relic_Step_00>(_fsm, owner, E::Relic_Step_00);
    Add<TutorialState_Relic_Step_01>(_fsm, owner, E::Relic_Step_01);
    Add<TutorialState_Relic_Step_02>(_fsm, owner, E::Relic_Step_02);
    Add<TutorialState_Relic_Step_03>(_fsm, owner, E::Relic_Step_03);
    Add<TutorialState_Relic_Step_04>(_fsm, owner, E::Relic_Step_04);
    // The hints.
    Add<TutorialState_Mission_1_2_Step_00>(_fsm, owner, E::Mission_1_2_Step_00);
    Add<TutorialState_Mission_1_2_Step_01>(_fsm, owner, E::Mission_1_2_Step_01);
    Add<TutorialState_Mission_1_3_Step_00>(_fsm, owner, E::Mission_1_3_Step_00);
    Add<TutorialState_Mission_1_4_Step_00>(_fsm, owner, E::Mission_1_4_Step_00);
    Add<TutorialState_Mission_1_4_Step_01>(_fsm, owner, E::Mission_1_4_Step_01);
    Add<TutorialState_Mission_1_5_Step_00>(_fsm, owner, E::Mission_1_5_Step_00);
    Add<TutorialState_Mission_1_5_Step_01>(_fsm, owner, E::Mission_1_5_Step_01);
    Add<TutorialState_Mission_1_8_Step_00>(_fsm, owner, E::Mission_1_8_Step_00);
    Add<TutorialState_Mission_2_1_Step_00>(_fsm, owner, E::Mission_2_1_Step_00);
    Add<TutorialState_Mission_2_2_Step_00>(_fsm, owner, E::Mission_2_2_Step_00);
    Add<TutorialState_Mission_2_3_Step_00>(_fsm, owner, E::Mission_2_3_Step_00);
    Add<TutorialState_Mission_2_3_Step_01>(_fsm, owner, E::Mission_2_3_Step_01);
    Add<TutorialState_Mission_2_4_Step_00>(_fsm, owner, E::Mission_2_4_Step_00);
    Add<TutorialState_Mission_2_5_Step_00>(_fsm, owner, E::Mission_2_5_Step_00);
    Add<TutorialState_Mission_2_5_Step_01>(_fsm, owner, E::Mission_2_5_Step_01);
    Add<TutorialState_Mission_2_6_Step_00>(_fsm, owner, E::Mission_2_6_Step_00);
    Add<TutorialState_Mission_2_6_Step_01>(_fsm, owner, E::Mission_2_6_Step_01);
    Add<TutorialState_Mission_2_7_Step_00>(_fsm, owner, E::Mission_2_7_Step_00);
    Add<TutorialState_Mission_2_8_Step_00>(_fsm, owner, E::Mission_2_8_Step_00);
    Add<TutorialState_Mission_2_8_Step_01>(_fsm, owner, E::Mission_2_8_Step_01);
    Add<TutorialState_Mission_2_8_Step_02>(_fsm, owner, E::Mission_2_8_Step_02);
    Add<TutorialState_Mission_2_8_Step_03>(_fsm, owner, E::Mission_2_8_Step_03);
    Add<TutorialState_Mission_2_8_Step_04>(_fsm, owner, E::Mission_2_8_Step_04);
    Add<TutorialState_Mission_3_1_Step_00>(_fsm, owner, E::Mission_3_1_Step_00);
    Add<TutorialState_Mission_3_1_Step_01>(_fsm, owner, E::Mission_3_1_Step_01);
    Add<TutorialState_Mission_3_2_Step_00>(_fsm, owner, E::Mission_3_2_Step_00);
    Add<TutorialState_Mission_3_2_Step_01>(_fsm, owner, E::Mission_3_2_Step_01);
    Add<TutorialState_Mission_3_2_Step_02>(_fsm, owner, E::Mission_3_2_Step_02);
    Add<TutorialState_Mission_3_3_Step_00>(_fsm, owner, E::Mission_3_3_Step_00);
    Add<TutorialState_Mission_3_3_Step_01>(_fsm, owner, E::Mission_3_3_Step_01);
    Add<TutorialState_Mission_3_3_Step_02>(_fsm, owner, E::Mission_3_3_Step_02);
    Add<TutorialState_Mission_4_1_Step_00>(_fsm, owner, E::Mission_4_1_Step_00);
    Add<TutorialState_Mission_4_1_Step_01>(_fsm, owner, E::Mission_4_1_Step_01);
    Add<TutorialState_Mission_4_1_Step_02>(_fsm, owner, E::Mission_4_1_Step_02);
    Add<TutorialState_Mission_4_2_Step_00>(_fsm, owner, E::Mission_4_2_Step_00);
    Add<TutorialState_Mission_4_2_Step_01>(_fsm, owner, E::Mission_4_2_Step_01);
    Add<TutorialState_Mission_4_2_Step_02>(_fsm, owner, E::Mission_4_2_Step_02);
    Add<TutorialState_Mission_4_3_Step_00>(_fsm, owner, E::Mission_4_3_Step_00);
    Add<TutorialState_Mission_4_3_Step_01>(_fsm, owner, E::Mission_4_3_Step_01);
    Add<TutorialState_Mission_4_3_Step_02>(_fsm, owner, E::Mission_4_3_Step_02);
    Add<TutorialState_Mission_4_3_Step_03>(_fsm, owner, E::Mission_4_3_Step_03);
    Add<TutorialState_Mission_4_3_Step_04>(_fsm, owner, E::Mission_4_3_Step_04);
    Add<TutorialState_Mission_4_4_Step_00>(_fsm, owner, E::Mission_4_4_Step_00);
}

// Leaves whatever state is current; the true is the override flag, passed by each state change in
// this class.
void TutorialManager::ChangeToIdle() {
    _fsm.ChangeState(ETutorialState::Idle, true);
}

// Gives a hint's entry state only; the states move on to later steps themselves, as
// Mission_1_2_Step_00 does to Step_01. Keys do not follow the state numbers by a fixed offset: key
// 3 gives Mission_1_2, key 11 gives Mission_2_1 and key 24 gives Mission_4_1.
std::optional<ETutorialState> TutorialManager::HintOf(int32_t key) {
    using E = ETutorialState;
    switch (key) {
        case 3:
            return E::Mission_1_2_Step_00;
        case 4:
            return E::Mission_1_3_Step_00;
        // Keys 5, 7 and 8 share one hint, while 6 between them has its own.
        case 5:
        case 7:
        case 8:
            return E::Mission_1_4_Step_00;
        case 6:
            return E::Mission_1_5_Step_00;
        case 9:
            return E::Mission_1_8_Step_00;
        case 11:
            return E::Mission_2_1_Step_00;
        case 12:
            return E::Mission_2_2_Step_00;
        case 13:
            return E::Mission_2_3_Step_00;
        case 14:
            return E::Mission_2_4_Step_00;
        case 15:
            return E::Mission_2_5_Step_00;
        case 16:
            return E::Mission_2_6_Step_00;
        case 17:
            return E::Mission_2_7_Step_00;
        case 18:
            return E::Mission_2_8_Step_00;
        case 20:
            return E::Mission_3_1_Step_00;
        case 21:
            return E::Mission_3_2_Step_00;
        case 22:
            return E::Mission_3_3_Step_00;
        case 24:
            return E::Mission_4_1_Step_00;
        case 25:
            return E::Mission_4_2_Step_00;
        case 26:
            return E::Mission_4_3_Step_00;
        case 27:
            return E::Mission_4_4_Step_00;
        // Gaps such as 10, 19 and 23 end here, and a shortcut for them leaves the current state
        // alone.
        default:
            return std::nullopt;
    }
}

// An empty item, an item without a table row and a mission without a hint all return before the
// machine is touched.
void TutorialManager::OnBtnMissionShortcut(const MissionData::ItemPtr& item) {
    if (!item || item->_tableInfo == nullptr) return;
    const auto hint = HintOf(item->_tableInfo->_key);
    if (!hint) return;
    // The item goes in as the first parameter. TutorialState_Hint::Enter reads it back by its
    // exact type, MissionData::ItemPtr, and a hint that does not get it returns to Idle on its
    // next late tick.
    _fsm.ChangeState(*hint, true, {item});
}

// The order matters: states are registered before Idle is entered, and Idle is entered before the
// routine starts, so the first Tick already has a current state.
void TutorialManager::Start() {
    InitStates();
    _fsm.ChangeState(ETutorialState::Idle, true);
    StartRoutine(CoTick(),
                 {.name = "TutorialManager.CoTick", .tag = kTickTag, .segment = engine::Segment::SlowUpdate});
}

// Has no end of its own; it runs until OnDestroy stops its tag.
engine::Routine TutorialManager::CoTick() {
    while (true) {
        _fsm.Tick();
        co_await engine::NextFrame();
    }
}

// Hint states test their rows in LateTick, so without this call a hint would neither show its
// steps nor notice that its mission is complete.
void TutorialManager::LateUpdate() {
    _fsm.LateTick();
}

void TutorialManager::OnDestroy() {
    // Must be the tag Start gave the routine, or CoTick would not be found by this call.
    engine::routine::StopByTag(kTickTag);
    Singleton::OnDestroy();
}
