// The hints of the fourth class: the world map's features (and the relic screen), handed over to their tracks
// while those are unfinished and taken back once they are stored.
#include "core/Handler.h"
#include "core/Msg.h"
#include "modes/maze/UIPanel_Maze.h"
#include "stage/UIPanel_WorldMap.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialState_Hint.h"
#include "ui/UIManager.h"

using E = ETutorialState;
using Rows = std::vector<TutorialState_Hint::Row>;
using EType = ObserverSystem::EType;

namespace {

const UIPanel_Maze_Stage* MazeStage(UIManager* ui) {
    return ui ? dynamic_cast<const UIPanel_Maze_Stage*>(ui->FindPanel(EUIPanelType::Maze_Stage)) : nullptr;
}

bool RewardChosen(UIManager* ui) {
    const UIPanel_Maze_Stage* stage = MazeStage(ui);
    // An index of -1 stands for no choice, so index 0 is already a chosen reward. A missing stage
    // screen also counts as none chosen.
    return stage && stage->GetSelectedRewardIndex() != -1;
}

bool EntryShowing(UIManager* ui) {
    const UIPanel_Maze_Stage* stage = MazeStage(ui);
    // False as well while the stage screen does not exist, so the entry pages need no null test of
    // their own.
    return stage && stage->IsShowEnter();
}

}  // namespace

Rows TutorialState_Mission_4_1_Step_00::Table() {
    return MenuTo(EUIPanelType::WorldMap, E::Mission_4_1_Step_01);
}

Rows TutorialState_Mission_4_1_Step_01::Table() {
    // The map's closing is tested first, so the exhibition row is reached only with the map still
    // shown. The last row runs in each frame that neither holds, and so turns the cursor off again
    // when another screen covers the map.
    return {{[this] { return !IsShow(EUIPanelType::WorldMap); }, Change(E::Mission_4_1_Step_00, true)},
            {[this] { return IsShow(EUIPanelType::Exhibition); },
             HandOver(&TutorialData::_step_Exhibition, E::Exhibition_Step_00, E::Mission_4_1_Step_02)},
            {{}, [this] {
                 // The first pair of parentheses builds the action, the second runs it.
                 HideItems()();
                 ShowCursor(IsTop(EUIPanelType::WorldMap));
             }}};
}

void TutorialState_Mission_4_1_Step_01::Leave() {
    // The cursor is drawn by the world map and not by the overlay, so hiding the overlay would
    // leave it standing.
    ShowCursor(false);
}

void TutorialState_Mission_4_1_Step_01::ShowCursor(bool isShow) const {
    auto* map =
        _uiManager ? dynamic_cast<UIPanel_WorldMap*>(_uiManager->FindPanel(EUIPanelType::WorldMap)) : nullptr;
    // Does nothing while the map does not exist, which lets Leave call it whatever closed the
    // screen.
    if (map != nullptr) map->ShowFirstExhibitonCursor(isShow);
}

Rows TutorialState_Mission_4_1_Step_02::Table() {
    return ScreenPage(EUIPanelType::Exhibition, EUIPanelType::Separation_2, 2, E::Mission_4_1_Step_01);
}

Rows TutorialState_Mission_4_2_Step_00::Table() {
    // The last argument holds the menu's page back while the mine's HUD is shown; the maze hint
    // does the same with its stage screen.
    return MenuTo(EUIPanelType::WorldMap, E::Mission_4_2_Step_01, EUIPanelType::Mine_HUD);
}

Rows TutorialState_Mission_4_2_Step_01::Table() {
    // With _step_Mine unfinished, opening the mine starts Mine_Step_00, which returns to
    // Mission_4_2_Step_02; with it finished, the hint goes to that step directly.
    return MapToFeature(EUIPanelType::Mine, &TutorialData::_step_Mine, E::Mine_Step_00,
                        E::Mission_4_2_Step_02, E::Mission_4_2_Step_00);
}

Rows TutorialState_Mission_4_2_Step_02::Table() {
    return ScreenPage(EUIPanelType::Mine, EUIPanelType::Separation_2, 2, E::Mission_4_2_Step_01);
}

Rows TutorialState_Mission_4_3_Step_00::Table() {
    return MenuTo(EUIPanelType::WorldMap, E::Mission_4_3_Step_01, EUIPanelType::Maze_Stage);
}

Rows TutorialState_Mission_4_3_Step_01::Table() {
    return MapToFeature(EUIPanelType::Maze_List, &TutorialData::_step_Maze, E::Maze_Step_00,
                        E::Mission_4_3_Step_02, E::Mission_4_3_Step_00);
}

Rows TutorialState_Mission_4_3_Step_02::Table() {
    // The stage screen is tested before the list, so the hint moves on even if the list is still
    // shown beneath it. Row three hides the page while the list is covered, and only a closed list
    // reaches the last row and goes back to the map.
    return {{[this] { return IsShow(EUIPanelType::Maze_Stage); }, Change(E::Mission_4_3_Step_03, true)},
            {[this] { return IsShow(EUIPanelType::Maze_List) && IsTop(EUIPanelType::Separation_2); },
             ShowStep(2)},
            {[this] { return IsShow(EUIPanelType::Maze_List); }, HideItems()},
            {{}, Change(E::Mission_4_3_Step_01, true)}};
}

Rows TutorialState_Mission_4_3_Step_03::Table() {
    // A chosen reward leads to step 4 whether or not the entry part is showing; only the page
    // itself waits for that.
    return {{[this] { return !IsShow(EUIPanelType::Maze_Stage); }, Change(E::Mission_4_3_Step_02, true)},
            {[this] { return RewardChosen(_uiManager); }, Change(E::Mission_4_3_Step_04, true)},
            {[this] { return IsTop(EUIPanelType::Separation_1) && EntryShowing(_uiManager); }, ShowStep(3)},
            {{}, HideItems()}};
}

void TutorialState_Mission_4_3_Step_04::Enter(const FSMParams& parameters) {
    // The base entry runs first, then the listener is added and the flag cleared, so an entry
    // accepted during an earlier stay does not keep the page hidden in this one.
    TutorialState_Hint::Enter(parameters);
    ObserverSystem::Handler::RegListner(this, EType::OnBtnEnterMazeStage);
    _isMazeEnter = false;
}

void TutorialState_Mission_4_3_Step_04::OnEvent(const ObserverSystem::Msg::Base& msg) {
    // Only records the event; the page goes away when the rows are next tested.
    if (msg._type == EType::OnBtnEnterMazeStage) _isMazeEnter = true;
}

Rows TutorialState_Mission_4_3_Step_04::Table() {
    // The closed stage is tested before the reward, because RewardChosen is also false without a
    // stage and would lead to step 3 instead of the list. After an accepted entry the third row
    // fails and the last one keeps the page hidden until the stage closes or the reward is
    // dropped.
    return {
        {[this] { return !IsShow(EUIPanelType::Maze_Stage); }, Change(E::Mission_4_3_Step_02, true)},
        {[this] { return !RewardChosen(_uiManager); }, Change(E::Mission_4_3_Step_03, true)},
        {[this] { return IsTop(EUIPanelType::Separation_1) && !_isMazeEnter && EntryShowing(_uiManager); },
         ShowStep(4)},
        {{}, HideItems()}};
}

// Any opening of the relic screen goes to the relic track, which never comes back: the
// mission completes with the track.
Rows TutorialState_Mission_4_4_Step_00::Table() {
    return {{[this] { return IsShow(EUIPanelType::Relic); },
             [this] {
                 // Hides the page by hand and calls ChangeTo directly, so unlike Change or
                 // HandOver no mission item goes along and the track has no state to return to.
                 HideItems()();
                 ChangeTo(E::Relic_Step_00);
             }},
            {[this] { return IsTop(EUIPanelType::MenuController); }, ShowStep(0)},
            {{}, HideItems()}};
}
