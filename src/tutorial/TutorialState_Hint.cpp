/*
 * Runs the mission hints as small rule tables. Each state supplies rows of a condition and an
 * action through Table(), built once when the state is initialised; on each late tick the first
 * row whose condition holds, or that has none, acts alone. Actions show a step, hide the hint
 * items or change to another state, and a change carries the mission item along so the next state
 * can go on watching it. The row builders below cover screen patterns that several missions share,
 * and a complete mission sends the hint back to Idle.
 */
#include "tutorial/TutorialState_Hint.h"

#include "state/GameData.h"
#include "tutorial/TutorialData.h"
#include "tutorial/UICom_Tutorial_Hints.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponData.h"

// The base runs first because it sets _tutorialData, which HandOver's action reads.
void TutorialState_Hint::OnInited() {
    TutorialState::OnInited();
    _uiManager = UIManager::Instance();
    // The overlay exists from the machine's building on; the watched screens are looked up
    // when read, so building the machine opens none of them.
    if (_uiManager != nullptr)
        _uiTutorial = dynamic_cast<UIPanel_Tutorial*>(_uiManager->GetPanel(EUIPanelType::Tutorial));
    _weaponData = &GameData::Instance().pWeaponData();
    // The rows capture `this` and look at screens and weapons only when they run, so building them
    // early fixes no answers.
    _rows = Table();
}

// Forgets the item of an earlier visit first, so entering without a parameter, or with one of
// another type, leaves none and LateTick goes to Idle.
void TutorialState_Hint::Enter(const FSMParams& parameters) {
    _missionItem.reset();
    if (!parameters.empty())
        if (const auto* item = std::any_cast<MissionData::ItemPtr>(&parameters[0])) _missionItem = *item;
    ShowOverlay();
}

void TutorialState_Hint::Exit() {
    TutorialState::Exit();
    // The state's own clean-up runs while the overlay is still up; the panel is hidden after it.
    Leave();
    if (_uiManager != nullptr) _uiManager->HidePanel(EUIPanelType::Tutorial);
}

void TutorialState_Hint::LateTick() {
    // A hint without its mission has nothing to wait for.
    if (!_missionItem || _missionItem->_tableInfo == nullptr || _missionItem->pIsComplete()) {
        ChangeTo(ETutorialState::Idle);
        return;
    }
    // Row order is priority: a row without a condition matches at once, so it belongs last.
    // Returning after one action also keeps later rows from running once the action has changed
    // the state.
    for (const Row& row : _rows)
        if (!row.when || row.when()) {
            row.act();
            return;
        }
}

// The parameters are a function, called each time the row acts, so the step follows the present
// state of the game instead of that at building time.
std::function<void()> TutorialState_Hint::ShowStep(int32_t step, std::function<TutorialParams()> parameters) {
    return [this, step, parameters = std::move(parameters)] {
        if (UICom_Tutorial_HintHolder* holder = Holder())
            holder->Show_Step(step, parameters ? parameters() : TutorialParams{});
    };
}

std::function<void()> TutorialState_Hint::HideItems() {
    return [this] {
        if (UICom_Tutorial_HintHolder* holder = Holder()) holder->HideItems();
    };
}

// `hideFirst` clears the current hint items before the change; false leaves that to the states
// involved.
std::function<void()> TutorialState_Hint::Change(ETutorialState to, bool hideFirst) {
    return [this, to, hideFirst] {
        if (hideFirst)
            if (UICom_Tutorial_HintHolder* holder = Holder()) holder->HideItems();
        // Without the item the next state would find no mission and fall back to Idle.
        ChangeTo(to, {_missionItem});
    };
}

// Takes a pointer to member so one action serves every track counter. It is read when the row
// acts: -1, a finished track, leads to `done`, and other values lead to `track`.
std::function<void()> TutorialState_Hint::HandOver(int32_t TutorialData::*counter, ETutorialState track,
                                                   ETutorialState done) {
    return [this, counter, track, done] {
        // The feature explained first, while its track is unfinished.
        if (UICom_Tutorial_HintHolder* holder = Holder()) holder->HideItems();
        ChangeTo(_tutorialData->*counter == -1 ? done : track, {_missionItem});
    };
}

// Step 0 shows only while Separation_1 is on top; anything over it hides the items.
std::vector<TutorialState_Hint::Row> TutorialState_Hint::InGamePage() {
    return {{[this] { return IsTop(EUIPanelType::Separation_1); }, ShowStep(0)}, {{}, HideItems()}};
}

// Leads from the menu to a screen. The screen is tested first, so once it is open the state moves
// on even if the menu still counts as top. `unlessShown` names a panel that suppresses the menu
// step; without it the menu alone decides.
std::vector<TutorialState_Hint::Row> TutorialState_Hint::MenuTo(EUIPanelType screen, ETutorialState onScreen,
                                                                std::optional<EUIPanelType> unlessShown) {
    return {{[this, screen] { return IsShow(screen); }, Change(onScreen, true)},
            {[this, unlessShown] {
                 return IsTop(EUIPanelType::MenuController) && !(unlessShown && IsShow(*unlessShown));
             },
             ShowStep(0)},
            {{}, HideItems()}};
}

// The second row is reached when the weapon list is shown but Separation_2 is not on top: it hides
// the items yet keeps the state. Only closing the list goes back to `offList`.
std::vector<TutorialState_Hint::Row> TutorialState_Hint::WeaponListPage(ETutorialState offList) {
    return {
        {[this] { return IsShow(EUIPanelType::Weapon) && IsTop(EUIPanelType::Separation_2); }, ShowStep(1)},
        {[this] { return IsShow(EUIPanelType::Weapon); }, HideItems()},
        {{}, Change(offList, true)}};
}

// The closed list is tested before the detail panel, so a detail panel shown without the list
// leads back to `offList`, not on to `onDetail`.
std::vector<TutorialState_Hint::Row> TutorialState_Hint::ListToDetail(
    ETutorialState offList, ETutorialState onDetail, std::function<TutorialParams()> parameters) {
    return {{[this] { return !IsShow(EUIPanelType::Weapon); }, Change(offList, true)},
            {[this] { return IsShow(EUIPanelType::WeaponDetail); }, Change(onDetail, true)},
            {[this] { return IsTop(EUIPanelType::Separation_2); }, ShowStep(1, std::move(parameters))},
            {{}, HideItems()}};
}

// `screen` decides whether the state stays, `top` whether the step is visible; they may differ
// when the screen sits under another panel.
std::vector<TutorialState_Hint::Row> TutorialState_Hint::ScreenPage(EUIPanelType screen, EUIPanelType top,
                                                                    int32_t step, ETutorialState offScreen) {
    return {{[this, screen] { return !IsShow(screen); }, Change(offScreen, true)},
            {[this, top] { return IsTop(top); }, ShowStep(step)},
            {{}, HideItems()}};
}

// The feature is tested ahead of the map, so opening it hands over even while the map stays shown
// beneath. With neither shown, the hint goes back to `offMap`.
std::vector<TutorialState_Hint::Row> TutorialState_Hint::MapToFeature(EUIPanelType feature,
                                                                      int32_t TutorialData::*counter,
                                                                      ETutorialState track,
                                                                      ETutorialState done,
                                                                      ETutorialState offMap) {
    return {{[this, feature] { return IsShow(feature); }, HandOver(counter, track, done)},
            {[this] { return IsShow(EUIPanelType::WorldMap) && IsTop(EUIPanelType::WorldMap); }, ShowStep(1)},
            {[this] { return IsShow(EUIPanelType::WorldMap); }, HideItems()},
            {{}, Change(offMap, true)}};
}

bool TutorialState_Hint::IsTop(EUIPanelType type) const {
    return _uiManager != nullptr && _uiManager->IsTop(type);
}

// Uses FindPanel, and a panel that is not found counts as not shown.
bool TutorialState_Hint::IsShow(EUIPanelType type) const {
    UIPanel_Base* panel = _uiManager ? _uiManager->FindPanel(type) : nullptr;
    return panel != nullptr && panel->IsShow();
}

// Asks whether the panel's object is active, not what the panel's own IsShow reports.
bool TutorialState_Hint::IsShowPanel(EUIPanelType type) const {
    UIPanel_Base* panel = _uiManager ? _uiManager->FindPanel(type) : nullptr;
    return panel != nullptr && panel->gameObject()->activeSelf();
}

bool TutorialState_Hint::EgoInFirstTwo() const {
    return tutorial_hint::SlotHoldsEgo(*_weaponData, 0) || tutorial_hint::SlotHoldsEgo(*_weaponData, 1);
}

// Repeats the board search on each call, so the answer follows merges and new weapons without any
// stored flag.
bool TutorialState_Hint::HasPair() const {
    return static_cast<bool>(FindMergePair(_weaponData->pWeapons()));
}

// --- class 1

using E = ETutorialState;

// Together with Step_01 forms a loop: opening the Laboratory goes forward, closing it comes back
// here.
std::vector<TutorialState_Hint::Row> TutorialState_Mission_1_2_Step_00::Table() {
    return MenuTo(EUIPanelType::Laboratory, E::Mission_1_2_Step_01);
}

std::vector<TutorialState_Hint::Row> TutorialState_Mission_1_2_Step_01::Table() {
    return {{[this] { return IsShow(EUIPanelType::Laboratory); }, ShowStep(1)},
            {{}, Change(E::Mission_1_2_Step_00, true)}};
}

std::vector<TutorialState_Hint::Row> TutorialState_Mission_1_3_Step_00::Table() {
    return InGamePage();
}

// A pair on the board moves on before the top panel is looked at, so step 0 shows only while there
// is nothing to merge.
std::vector<TutorialState_Hint::Row> TutorialState_Mission_1_4_Step_00::Table() {
    return {{[this] { return HasPair(); }, Change(E::Mission_1_4_Step_01, false)},
            {[this] { return IsTop(EUIPanelType::Separation_1); }, ShowStep(0)},
            {{}, HideItems()}};
}

// With a pair but another panel on top, the items are hidden and the state stays; only losing the
// pair returns to Step_00.
std::vector<TutorialState_Hint::Row> TutorialState_Mission_1_4_Step_01::Table() {
    return {{[this] { return HasPair() && IsTop(EUIPanelType::Separation_1); }, ShowStep(1)},
            {[this] { return HasPair(); }, HideItems()},
            {{}, Change(E::Mission_1_4_Step_00, false)}};
}

// The price box is tested first, since step 0 is of no use once it is open; Step_01 comes back
// when it closes.
std::vector<TutorialState_Hint::Row> TutorialState_Mission_1_5_Step_00::Table() {
    const auto priceBox = [this] { return IsShowPanel(EUIPanelType::PriceBox); };
    return {{priceBox, Change(E::Mission_1_5_Step_01, true)},
            {[this] { return IsTop(EUIPanelType::Separation_1); }, ShowStep(0)},
            {{}, HideItems()}};
}

std::vector<TutorialState_Hint::Row> TutorialState_Mission_1_5_Step_01::Table() {
    const auto priceBox = [this] { return IsShowPanel(EUIPanelType::PriceBox); };
    return {{priceBox, ShowStep(1)}, {{}, Change(E::Mission_1_5_Step_00, true)}};
}

std::vector<TutorialState_Hint::Row> TutorialState_Mission_1_8_Step_00::Table() {
    return InGamePage();
}
