/*
 * Chooses the next tutorial state from the stored counters, where -1 marks a finished track. Entry
 * looks at the main track and resumes its step at once; after that each late tick looks for a
 * feature screen whose track is unfinished. Both paths end in Nothing when no tutorial is left.
 */
#include "tutorial/TutorialState_Idle.h"

#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "tutorial/TutorialData.h"
#include "ui/UIManager.h"

void TutorialState_Idle::OnInited() {
    TutorialState::OnInited();
    _gameData = &GameData::Instance();
}

void TutorialState_Idle::Enter(const FSMParams& parameters) {
    (void)parameters;
    const int32_t main = _tutorialData->_step_Main;
    if (main != -1) {
        _gameData->pAbilityData().SetActiveGameAutoSkill(false);
        // The counter is an offset from Main_Step_00: 3 gives Main_Step_03. This needs the nine
        // main states to stay consecutive in the enum.
        if (main >= 0 && main <= 8) {
            ChangeTo(static_cast<ETutorialState>(main + static_cast<int32_t>(ETutorialState::Main_Step_00)));
            return;
        }
    }
    if (!_tutorialData->HasTutorial()) ChangeTo(ETutorialState::Nothing);
}

void TutorialState_Idle::LateTick() {
    const TutorialData& t = *_tutorialData;
    if (!t.HasTutorial()) {
        ChangeTo(ETutorialState::Nothing);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    const auto shown = [ui](EUIPanelType type) {
        return ui->FindPanel(type) != nullptr && ui->IsShowPanel(type);
    };
    const struct {
        int32_t counter;
        EUIPanelType panel;
        ETutorialState first;
    } rows[] = {{t._step_Ego, EUIPanelType::WeaponNewItem, ETutorialState::Ego_Step_00},
                {t._step_Exhibition, EUIPanelType::Exhibition, ETutorialState::Exhibition_Step_00},
                {t._step_Mine, EUIPanelType::Mine, ETutorialState::Mine_Step_00},
                {t._step_Maze, EUIPanelType::Maze_List, ETutorialState::Maze_Step_00},
                {t._step_Relic, EUIPanelType::Relic, ETutorialState::Relic_Step_00}};
    // Row order is priority: if two of these screens are shown, the earlier unfinished track
    // starts and the other waits.
    for (const auto& row : rows)
        if (row.counter != -1 && shown(row.panel)) {
            ChangeTo(row.first);
            return;
        }
}
