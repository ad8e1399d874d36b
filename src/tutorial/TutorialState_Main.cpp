/*
 * Runs the main track, one state per counter value from 0 to 8. A state first checks that the
 * counter names it, then skips ahead if its goal is already met, and otherwise shows its page and
 * waits for a click, an event or a screen. Most steps finish through Store, which hands over the
 * next value and changes state in the callback; step 0 only changes the counter in memory. The
 * last step stores -1 and returns to Idle.
 */
#include "tutorial/TutorialState_Main.h"

#include "core/ELockType.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/platform/Analytics.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tutorial/TutorialData.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"

using EType = ObserverSystem::EType;

namespace {

constexpr int32_t kMainTrack = 0;

void SetMaking(bool on) {
    UIManager* ui = UIManager::Instance();
    if (auto* maker = ui ? dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator))
                         : nullptr)
        maker->SetIsGenerate(on);
}

void SetEquipping(bool on) {
    UIManager* ui = UIManager::Instance();
    if (auto* main = ui ? dynamic_cast<UIPanel_Main*>(ui->FindPanel(EUIPanelType::Main)) : nullptr)
        main->SetIsAbleToEquip(on);
}

void LogStep(const char* event, const char* step) {
    engine::services::Analytics::LogEvent(event, {{"step", std::string_view(step)}});
}

int32_t Slot0Index(WeaponData& data) {
    // An empty slot gives -1, which cannot equal the index 2 that step 6 looks for.
    const auto& weapon = data.pEquips()[0].pWeapon();
    return weapon ? weapon->GetIndex() : -1;
}

}  // namespace

void TutorialState_Main::OnInited() {
    TutorialState::OnInited();
    _weaponData = &GameData::Instance().pWeaponData();
}

// On a mismatch the machine has already been sent to Idle, which picks the state the counter
// really names, so callers must return at once. Entering step 2 with the counter at 3 leads
// through Idle to step 3.
bool TutorialState_Main::Matches(int32_t step) {
    if (_tutorialData->_step_Main == step) return true;
    ChangeTo(ETutorialState::Idle);
    return false;
}

// Returns null when the overlay or its main view is missing; a caller that uses the view must test
// it.
UICom_Tutorial_Main* TutorialState_Main::ShowView(int32_t step, const FSMParams& parameters) {
    UIPanel_Tutorial* panel = ShowOverlay();
    UICom_Tutorial_Main* main = panel ? panel->pMain() : nullptr;
    if (main) main->Show_Step(step, parameters);
    return main;
}

// The callback keeps eventStep as a bare pointer, so the text must outlive the store; the callers
// pass string literals.
void TutorialState_Main::Store(int32_t value, const char* eventStep, ETutorialState next, bool waitFrame,
                               std::vector<int32_t> unlockContents) {
    StartStore(kMainTrack, value, std::move(unlockContents), waitFrame, [this, eventStep, next] {
        LogStep("tutorial_complete", eventStep);
        ChangeTo(next);
    });
}

std::function<void()> TutorialState_Main::ClickCallback() {
    return [this] { OnBtnClick(); };
}

size_t TutorialState_Main::BoardCount() const {
    return _weaponData->pWeapons().size();
}

// --- 00: the greeting; 1 is kept in memory only.

void TutorialState_Main_Step_00::Enter(const FSMParams&) {
    if (!Matches(0)) return;
    if (BoardCount() > 0) {
        // The counter is raised before the change, because Idle reads it on entry and would
        // otherwise send the machine straight back here. Step 1 then finds the weapon on the board
        // and stores 2 at once.
        _tutorialData->_step_Main = 1;
        ChangeTo(ETutorialState::Idle);
        return;
    }
    LogStep("tutorial_begin", "main_0");
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Tutorial);
    ShowView(0, {ClickCallback(), int32_t{1}});
}

void TutorialState_Main_Step_00::OnBtnClick() {
    // Must come before the change: step 1 starts with Matches(1).
    _tutorialData->_step_Main = 1;
    ChangeTo(ETutorialState::Main_Step_01);
}

// --- 01: the first weapon made.

void TutorialState_Main_Step_01::Enter(const FSMParams&) {
    if (!Matches(1)) return;
    // A weapon already made meets the goal, so no listener is added and no page shown.
    if (BoardCount() > 0) return Store(2, "main_2", ETutorialState::Main_Step_02, true);
    ObserverSystem::Handler::RegListner(this, EType::OnWeaponCreate);
    SetMaking(true);
    ShowView(1, {});
}

void TutorialState_Main_Step_01::OnEvent(const ObserverSystem::Msg::Base& msg) {
    // Further creation events are ignored while the store is running, so that it is not started
    // twice.
    if (msg._type != EType::OnWeaponCreate || pIsStoring()) return;
    SetMaking(false);
    Store(2, "main_2", ETutorialState::Main_Step_02, true);
}

// --- 02 and 06: equipping.

void TutorialState_Main_Step_02::Enter(const FSMParams&) {
    if (!Matches(2)) return;
    // Any weapon in the first slot meets this step, whatever its index.
    if (_weaponData->pEquips()[0].pWeapon()) return Store(3, "main_3", ETutorialState::Main_Step_03);
    ObserverSystem::Handler::RegListner(this, EType::OnWeaponEquip);
    SetEquipping(true);
    SetMaking(false);
    ShowView(2, {EntryKind()});
}

void TutorialState_Main_Step_02::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == EType::OnWeaponEquip) Store(3, "main_3", ETutorialState::Main_Step_03);
}

// --- 03: two pages of talk.

void TutorialState_Main_Step_03::Enter(const FSMParams&) {
    if (!Matches(3)) return;
    ShowView(3, {ClickCallback(), EntryKind()});
}

void TutorialState_Main_Step_03::OnBtnClick() {
    Store(4, "main_4", ETutorialState::Main_Step_04);
}

// --- 04: two more weapons, placed where the merge lesson points.

void TutorialState_Main_Step_04::Enter(const FSMParams&) {
    if (!Matches(4)) return;
    // Two weapons are enough for the merge step, so nothing more needs making.
    if (BoardCount() >= 2) return Store(5, "main_5", ETutorialState::Main_Step_05, true);
    ObserverSystem::Handler::RegListner(this, EType::OnWeaponCreate);
    SetMaking(true);
    UICom_Tutorial_Main* main = ShowView(4, {});
    // With one weapon already there, the view starts at its second half, the state that the first
    // creation event would otherwise bring.
    if (BoardCount() == 1 && main)
        if (UICom_Tutorial_Main_Step_04* view = main->pStep_04()) view->Show_OneMore();
}

void TutorialState_Main_Step_04::OnEvent(const ObserverSystem::Msg::Base& msg) {
    // As gives null for a message of another type, so this one test also filters the events.
    const auto* made = msg.As<ObserverSystem::Msg::OnWeaponCreate>();
    if (made == nullptr || pIsStoring()) return;
    const size_t n = BoardCount();
    const float bottom = GlobalDefines::_mergeArea.yMin();
    if (made->_weapon) {
        // Positions are measured from the lower edge of the merge area: with that edge at 100, the
        // first weapon stands at y 160 and the second at 300.
        if (n == 1) made->_weapon->pPos({-225, bottom + 60});
        if (n == 2) made->_weapon->pPos({-39, bottom + 200});
        // Sent after the position is set, so that a listener reading the weapon finds the new
        // place.
        ObserverSystem::Handler::Broadcast(
            ObserverSystem::Msg::OnChangeWeaponPositionForTutorial(made->_weapon));
    }
    if (n >= 2) {
        // Making is turned off before the store starts, as the board now holds the pair the merge
        // step needs.
        SetMaking(false);
        Store(5, "main_5", ETutorialState::Main_Step_05, true);
        return;
    }
    UIManager* ui = UIManager::Instance();
    auto* panel = ui ? dynamic_cast<UIPanel_Tutorial*>(ui->FindPanel(EUIPanelType::Tutorial)) : nullptr;
    if (UICom_Tutorial_Main* main = panel ? panel->pMain() : nullptr)
        if (UICom_Tutorial_Main_Step_04* view = main->pStep_04()) view->Show_OneMore();
}

// --- 05: the merge.

void TutorialState_Main_Step_05::Enter(const FSMParams&) {
    if (!Matches(5)) return;
    // Looks for the result of a merge anywhere on the board: one weapon of index 2 or more is
    // enough to pass this step.
    for (const auto& w : _weaponData->pWeapons())
        if (w && w->GetIndex() >= 2) return Store(6, "main_6", ETutorialState::Main_Step_06);
    ObserverSystem::Handler::RegListner(this, EType::OnWeaponMerge);
    ShowView(5, {EntryKind()});
}

void TutorialState_Main_Step_05::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == EType::OnWeaponMerge) Store(6, "main_6", ETutorialState::Main_Step_06);
}

void TutorialState_Main_Step_06::Enter(const FSMParams&) {
    if (!Matches(6)) return;
    // Stricter than step 2: the first slot must hold a weapon of index 2, so the one equipped
    // earlier with another index does not skip the lesson.
    if (Slot0Index(*_weaponData) == 2) return Store(7, "main_7", ETutorialState::Main_Step_07);
    ObserverSystem::Handler::RegListner(this, EType::OnWeaponEquip);
    SetEquipping(true);
    SetMaking(false);
    ShowView(6, {EntryKind()});
}

void TutorialState_Main_Step_06::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == EType::OnWeaponEquip) Store(7, "main_7", ETutorialState::Main_Step_07);
}

// --- 07: the talk that opens the guide missions.

void TutorialState_Main_Step_07::Enter(const FSMParams&) {
    if (!Matches(7)) return;
    ShowView(7, {ClickCallback(), EntryKind()});
}

void TutorialState_Main_Step_07::OnBtnClick() {
    // The frame wait is given as false only to reach the last argument, the content to unlock
    // along with this value.
    Store(8, "main_8", ETutorialState::Main_Step_08, false,
          {static_cast<int32_t>(contents_lock::ELockType::_hud_mission)});
}

// --- 08: ends when the guide-mission screen is shown.

void TutorialState_Main_Step_08::Enter(const FSMParams&) {
    if (!Matches(8)) return;
    ShowOverlay();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySFX(SoundManager::ESFX::Mission_Complete, 0, 1, 1);
    ShowView(8, {EntryKind()});
    StartRoutine(CoUpdate(), {.name = "CoUpdate"});
}

// The screen is tested before the first wait, so a mission screen already shown ends the step
// without a frame's delay.
engine::Routine TutorialState_Main_Step_08::CoUpdate() {
    while (true) {
        UIManager* ui = UIManager::Instance();
        if (ui != nullptr && ui->FindPanel(EUIPanelType::Mission) != nullptr &&
            ui->IsShowPanel(EUIPanelType::Mission))
            break;
        // Gives control back until the next frame; without it the loop would never let the screen
        // open.
        co_await engine::NextFrame();
    }
    // Idle reads -1 as the end of the main track, so it no longer resumes a main step and goes on
    // to the feature tracks.
    StartStore(kMainTrack, -1, {}, false, [this] {
        // Earlier steps turned making off and left it so; it is given back here before the overlay
        // is hidden.
        SetMaking(true);
        if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::Tutorial);
        LogStep("tutorial_complete", "main_clear");
        ChangeTo(ETutorialState::Idle);
    });
}
