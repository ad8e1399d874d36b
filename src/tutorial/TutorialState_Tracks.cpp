/*
 * Drives the feature tracks: entering a step shows its page in the shared overlay, and a tap, or a
 * screen that LateTick finds open, moves on to the next step. Advance keeps the page up between
 * steps; on other ways out Exit hides it. A track's last step goes through Finish, which stores
 * first, then hides the overlay and changes state. The exhibition, mine and maze steps also pass a
 * mission item along in the state parameters.
 */
#include "tutorial/TutorialState_Tracks.h"

#include "tutorial/TutorialData.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "ui/UIManager.h"

using E = ETutorialState;

namespace {

constexpr int32_t kEgoTrack = 1;
constexpr int32_t kExhibitionTrack = 2;
constexpr int32_t kMineTrack = 3;
constexpr int32_t kMazeTrack = 4;
constexpr int32_t kRelicTrack = 5;

// Looks the overlay up without showing it, so that Exit does not bring it up on the way out. Null
// without a UI manager, without the panel or when the panel is of another class.
UIPanel_Tutorial* FoundOverlay() {
    UIManager* ui = UIManager::Instance();
    return ui ? dynamic_cast<UIPanel_Tutorial*>(ui->FindPanel(EUIPanelType::Tutorial)) : nullptr;
}

}  // namespace

// --- shared

void TutorialState_Track::ShowPage(int32_t step, bool tapless) {
    UIPanel_Tutorial* panel = ShowOverlay();
    UICom_Tutorial_TrackHolder* holder = panel ? Holder(*panel) : nullptr;
    if (holder == nullptr) return;
    TutorialParams parameters;
    // The callback holds a bare this, so the state object has to outlive the page's use of it. A
    // tapless page gets an empty list, and its step moves on from LateTick.
    if (!tapless) parameters.emplace_back(std::function<void()>([this] { OnBtnClick(); }));
    holder->Show_Step(step, parameters);
}

void TutorialState_Track::Advance(ETutorialState next, const FSMParams& parameters) {
    // Set ahead of ChangeTo, since this step's Exit reads it to decide whether the page stays.
    _keepPages = true;
    ChangeTo(next, parameters);
}

bool TutorialState_Track::Matches(int32_t counter, int32_t step) {
    if (counter == step) return true;
    ChangeTo(E::Idle);
    return false;
}

void TutorialState_Track::Exit() {
    // Taken away mid-track (a shortcut, a failed check), the page would stay dimmed over
    // whatever the player goes to.
    if (!_keepPages)
        if (UIPanel_Tutorial* panel = FoundOverlay())
            if (UICom_Tutorial_TrackHolder* holder = Holder(*panel)) holder->HideItems();
    // Back to the default for the next visit: left true, a later visit that is cut short would
    // leave its page up.
    _keepPages = false;
    TutorialState::Exit();
}

// Uses ChangeTo, not Advance, so Exit hides the page too. The callback keeps its own copies of
// next and parameters because it can run after this call has returned. The overlay is hidden
// before the change; the other way round, that would take away a page the next state has just
// shown.
void TutorialState_Track::Finish(int32_t type, ETutorialState next, FSMParams parameters) {
    StartStore(type, -1, {}, false, [this, next, parameters] {
        if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::Tutorial);
        ChangeTo(next, parameters);
    });
}

// --- ego

UICom_Tutorial_TrackHolder* TutorialState_Ego::Holder(UIPanel_Tutorial& panel) const {
    return panel.pEgo();
}

bool TutorialState_Ego::Matches(int32_t step) {
    return TutorialState_Track::Matches(_tutorialData->_step_Ego, step);
}

void TutorialState_Ego_Step_00::Enter(const FSMParams& parameters) {
    (void)parameters;
    if (Matches(0)) ShowPage(0);
}

void TutorialState_Ego_Step_00::OnBtnClick() {
    // The next step's Enter compares this counter with its own number, so it moves first: still 0,
    // Matches(1) would fail and drop the track into Idle.
    _tutorialData->_step_Ego = 1;
    Advance(E::Ego_Step_01);
}

void TutorialState_Ego_Step_01::Enter(const FSMParams& parameters) {
    (void)parameters;
    if (Matches(1)) ShowPage(1);
}

void TutorialState_Ego_Step_01::OnBtnClick() {
    _tutorialData->_step_Ego = 2;
    Advance(E::Ego_Step_02);
}

void TutorialState_Ego_Step_02::Enter(const FSMParams& parameters) {
    (void)parameters;
    if (Matches(2)) ShowPage(2);
}

void TutorialState_Ego_Step_02::OnBtnClick() {
    Finish(kEgoTrack, E::Idle);
}

// --- tracks a hint hands over to

void TutorialState_HandedTrack::TakeItem(const FSMParams& parameters) {
    // Cleared first, so an item from an earlier visit does not linger. The pointer form of
    // any_cast yields null for another type instead of throwing, which leaves no item.
    _missionItem = nullptr;
    if (!parameters.empty())
        if (const auto* item = std::any_cast<MissionData::ItemPtr>(&parameters[0])) _missionItem = *item;
}

void TutorialState_HandedTrack::AdvanceWithItem(ETutorialState next) {
    // The item goes along even when null: the next TakeItem then reads an empty ItemPtr, and
    // FinishTo ends in Idle.
    Advance(next, {_missionItem});
}

void TutorialState_HandedTrack::FinishTo(int32_t type, ETutorialState hint) {
    if (_missionItem)
        Finish(type, hint, {_missionItem});
    else
        Finish(type, E::Idle);
}

// --- exhibition

UICom_Tutorial_TrackHolder* TutorialState_Exhibition_Step_00::Holder(UIPanel_Tutorial& panel) const {
    return panel.pExhibition();
}

void TutorialState_Exhibition_Step_00::Enter(const FSMParams& parameters) {
    if (!Matches(_tutorialData->_step_Exhibition, 0)) return;
    TakeItem(parameters);
    ShowPage(0);
}

void TutorialState_Exhibition_Step_00::OnBtnClick() {
    FinishTo(kExhibitionTrack, E::Mission_4_1_Step_02);
}

// --- mine

UICom_Tutorial_TrackHolder* TutorialState_Mine::Holder(UIPanel_Tutorial& panel) const {
    return panel.pMine();
}

void TutorialState_Mine_Step_00::Enter(const FSMParams& parameters) {
    if (!Matches(_tutorialData->_step_Mine, 0)) return;
    TakeItem(parameters);
    ShowPage(0);
}

void TutorialState_Mine_Step_00::OnBtnClick() {
    AdvanceWithItem(E::Mine_Step_01);
}

void TutorialState_Mine_Step_01::Enter(const FSMParams& parameters) {
    // No counter check here: the mine steps leave _step_Mine as it was, so comparing it with 1
    // would throw the track out. The later maze and relic steps skip the check for the same
    // reason.
    TakeItem(parameters);
    ShowPage(1);
}

void TutorialState_Mine_Step_01::OnBtnClick() {
    AdvanceWithItem(E::Mine_Step_02);
}

void TutorialState_Mine_Step_02::Enter(const FSMParams& parameters) {
    TakeItem(parameters);
    ShowPage(2);
}

void TutorialState_Mine_Step_02::OnBtnClick() {
    FinishTo(kMineTrack, E::Mission_4_2_Step_02);
}

// --- maze

UICom_Tutorial_TrackHolder* TutorialState_Maze::Holder(UIPanel_Tutorial& panel) const {
    return panel.pMaze();
}

void TutorialState_Maze_Step_00::Enter(const FSMParams& parameters) {
    if (!Matches(_tutorialData->_step_Maze, 0)) return;
    TakeItem(parameters);
    ShowPage(0);
}

void TutorialState_Maze_Step_00::OnBtnClick() {
    AdvanceWithItem(E::Maze_Step_01);
}

void TutorialState_Maze_Step_01::Enter(const FSMParams& parameters) {
    TakeItem(parameters);
    ShowPage(1, true);
}

void TutorialState_Maze_Step_01::LateTick() {
    UIManager* ui = UIManager::Instance();
    // Polled, so a screen that is already open when the step starts counts as well.
    if (ui != nullptr && ui->FindPanel(EUIPanelType::Maze_Stage) != nullptr &&
        ui->IsShowPanel(EUIPanelType::Maze_Stage))
        AdvanceWithItem(E::Maze_Step_02);
}

void TutorialState_Maze_Step_02::Enter(const FSMParams& parameters) {
    TakeItem(parameters);
    ShowPage(2);
}

void TutorialState_Maze_Step_02::OnBtnClick() {
    FinishTo(kMazeTrack, E::Mission_4_3_Step_03);
}

// --- relic

UICom_Tutorial_TrackHolder* TutorialState_Relic::Holder(UIPanel_Tutorial& panel) const {
    return panel.pRelic();
}

void TutorialState_Relic_Step_00::Enter(const FSMParams& parameters) {
    (void)parameters;
    if (Matches(_tutorialData->_step_Relic, 0)) ShowPage(0);
}

void TutorialState_Relic_Step_00::OnBtnClick() {
    Advance(E::Relic_Step_01);
}

void TutorialState_Relic_Step_01::Enter(const FSMParams& parameters) {
    (void)parameters;
    ShowPage(1);
}

void TutorialState_Relic_Step_01::OnBtnClick() {
    Advance(E::Relic_Step_02);
}

void TutorialState_Relic_Step_02::Enter(const FSMParams& parameters) {
    (void)parameters;
    ShowPage(2, true);
}

void TutorialState_Relic_Step_02::LateTick() {
    UIManager* ui = UIManager::Instance();
    if (ui != nullptr && ui->FindPanel(EUIPanelType::Relic_Detail) != nullptr &&
        ui->IsShowPanel(EUIPanelType::Relic_Detail))
        Advance(E::Relic_Step_03);
}

void TutorialState_Relic_Step_03::Enter(const FSMParams& parameters) {
    (void)parameters;
    ShowPage(3);
}

void TutorialState_Relic_Step_03::OnBtnClick() {
    Advance(E::Relic_Step_04);
}

void TutorialState_Relic_Step_04::Enter(const FSMParams& parameters) {
    (void)parameters;
    ShowPage(4);
}

void TutorialState_Relic_Step_04::OnBtnClick() {
    Finish(kRelicTrack, E::Idle);
}
