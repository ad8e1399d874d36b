// The hints of the third class: the rebirth, and an ego weapon's soul level and soul passives
// on its detail screen.
#include "tutorial/TutorialState_Hint.h"

using E = ETutorialState;
using Rows = std::vector<TutorialState_Hint::Row>;

Rows TutorialState_Mission_3_1_Step_00::Table() {
    // The rebirth button stands on the battle HUD, which the world map and the weapon,
    // laboratory, relic and stage-clear screens leave in reach.
    return {{[this] { return IsShow(EUIPanelType::Rebirth); }, Change(E::Mission_3_1_Step_01, true)},
            {[this] {
                 return IsTop(EUIPanelType::StageJump) || IsShowPanel(EUIPanelType::WeaponDetail) ||
                        IsShowPanel(EUIPanelType::WeaponReinforce);
             },
             ShowStep(0)},
            {{}, HideItems()}};
}

Rows TutorialState_Mission_3_1_Step_01::Table() {
    return {{[this] { return IsShow(EUIPanelType::Rebirth); }, ShowStep(1)},
            {{}, Change(E::Mission_3_1_Step_00, true)}};
}

Rows TutorialState_Mission_3_2_Step_00::Table() {
    return MenuTo(EUIPanelType::Weapon, E::Mission_3_2_Step_01);
}

Rows TutorialState_Mission_3_2_Step_01::Table() {
    return ListToDetail(E::Mission_3_2_Step_00, E::Mission_3_2_Step_02);
}

Rows TutorialState_Mission_3_2_Step_02::Table() {
    return ScreenPage(EUIPanelType::WeaponDetail, EUIPanelType::WeaponDetail, 2, E::Mission_3_2_Step_01);
}

Rows TutorialState_Mission_3_3_Step_00::Table() {
    return MenuTo(EUIPanelType::Weapon, E::Mission_3_3_Step_01);
}

Rows TutorialState_Mission_3_3_Step_01::Table() {
    return ListToDetail(E::Mission_3_3_Step_00, E::Mission_3_3_Step_02);
}

Rows TutorialState_Mission_3_3_Step_02::Table() {
    return ScreenPage(EUIPanelType::WeaponDetail, EUIPanelType::WeaponDetail, 2, E::Mission_3_3_Step_01);
}
