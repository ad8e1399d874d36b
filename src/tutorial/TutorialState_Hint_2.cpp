// The hints of the second class: making, equipping and using an ego weapon, and the weapon
// screens that grow one.
#include "tutorial/TutorialState_Hint.h"

#include "tables/Table_Enums.h"
#include "tutorial/UICom_Tutorial_Hints.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/UIPanel_Weapon_Reinforce.h"

using E = ETutorialState;
using Rows = std::vector<TutorialState_Hint::Row>;
using Table_Enums::EWeaponType;

// An entry counts only if it casts to WeaponInfo_Ego, since the lock is read there; empty entries
// and weapons of another class are passed over. The scan stops at the first match, so the answer
// is whether a spare exists, not how many.
bool tutorial_hint::HasSpare(const WeaponData& data) {
    for (const auto& w : data.pWeapons()) {
        if (!w || w->GetWeaponType() == EWeaponType::Normal || w->pIsEquip()) continue;
        const auto* ego = dynamic_cast<const WeaponInfo_Ego*>(w.get());
        if (ego != nullptr && !ego->pIsLocked()) return true;
    }
    return false;
}

// Counts slot by slot through SlotHoldsEgo, so an empty slot or one with a normal weapon adds
// nothing.
int32_t tutorial_hint::EquippedEgoCount(const WeaponData& data) {
    int32_t k = 0;
    for (size_t slot = 0; slot < data.pEquips().size(); ++slot)
        if (SlotHoldsEgo(data, slot)) ++k;
    return k;
}

bool tutorial_hint::IsEquipped(const WeaponData& data, const WeaponInfo* weapon) {
    // An empty equip slot also gives a null pointer, so without this test a null weapon would
    // match it and count as equipped.
    if (weapon == nullptr) return false;
    // Compares addresses, not contents: two weapons of the same kind are still told apart.
    for (const auto& equip : data.pEquips())
        if (equip.pWeapon().get() == weapon) return true;
    return false;
}

int32_t tutorial_hint::ListChoice(const WeaponData& data) {
    // The missing spare is tested first and outweighs the slots. With a spare, one equipped ego
    // weapon gives 1, while none or two give 2.
    if (!HasSpare(data)) return 3;
    return EquippedEgoCount(data) == 1 ? 1 : 2;
}

int32_t tutorial_hint::DetailChoice(const WeaponData& data, const std::shared_ptr<WeaponInfo>& shown) {
    // The cast gives null both for an empty pointer and for a weapon that is no ego weapon, so
    // both end in 3. An equipped ego weapon gives 1 with a spare on the board and 3 without; one
    // not equipped gives 2 if locked and 3 if not.
    const auto* ego = dynamic_cast<const WeaponInfo_Ego*>(shown.get());
    if (ego == nullptr) return 3;
    if (IsEquipped(data, ego)) return HasSpare(data) ? 1 : 3;
    return ego->pIsLocked() ? 2 : 3;
}

// --- 2_1 to 2_4

Rows TutorialState_Mission_2_1_Step_00::Table() {
    return InGamePage();
}

Rows TutorialState_Mission_2_2_Step_00::Table() {
    return InGamePage();
}

Rows TutorialState_Mission_2_3_Step_00::Table() {
    // The second row is reached only when the first fails, so it means that an ego weapon is
    // equipped but something stands above the game. The last row then needs no condition: neither
    // slot holds one.
    return {{[this] { return EgoInFirstTwo() && IsTop(EUIPanelType::Separation_1); }, ShowStep(0)},
            {[this] { return EgoInFirstTwo(); }, HideItems()},
            {{}, Change(E::Mission_2_3_Step_01, true)}};
}

Rows TutorialState_Mission_2_3_Step_01::Table() {
    // Tests the same condition as step 0 with the opposite result, so the two states swap as the
    // weapon is equipped or taken off and cannot both want to leave in the same situation.
    return {{[this] { return EgoInFirstTwo(); }, Change(E::Mission_2_3_Step_00, true)},
            {[this] { return IsTop(EUIPanelType::Separation_1); }, ShowStep(1)},
            {{}, HideItems()}};
}

Rows TutorialState_Mission_2_4_Step_00::Table() {
    return InGamePage();
}

// --- 2_5 to 2_8

Rows TutorialState_Mission_2_5_Step_00::Table() {
    return MenuTo(EUIPanelType::Weapon, E::Mission_2_5_Step_01);
}

Rows TutorialState_Mission_2_5_Step_01::Table() {
    return WeaponListPage(E::Mission_2_5_Step_00);
}

Rows TutorialState_Mission_2_6_Step_00::Table() {
    return MenuTo(EUIPanelType::Weapon, E::Mission_2_6_Step_01);
}

Rows TutorialState_Mission_2_6_Step_01::Table() {
    return WeaponListPage(E::Mission_2_6_Step_00);
}

Rows TutorialState_Mission_2_7_Step_00::Table() {
    return InGamePage();
}

Rows TutorialState_Mission_2_8_Step_00::Table() {
    return MenuTo(EUIPanelType::Weapon, E::Mission_2_8_Step_01);
}

Rows TutorialState_Mission_2_8_Step_01::Table() {
    // The choice is passed as a function, so it is not fixed when the table is built and can
    // follow changes to the board and the slots.
    return ListToDetail(E::Mission_2_8_Step_00, E::Mission_2_8_Step_02,
                        [this] { return TutorialParams{tutorial_hint::ListChoice(*_weaponData)}; });
}

Rows TutorialState_Mission_2_8_Step_02::Table() {
    const auto detailChoice = [this] {
        auto* detail =
            _uiManager
                ? dynamic_cast<UIPanel_Weapon_Detail*>(_uiManager->FindPanel(EUIPanelType::WeaponDetail))
                : nullptr;
        // Without a detail screen an empty pointer is passed, which DetailChoice turns into 3.
        return TutorialParams{tutorial_hint::DetailChoice(
            *_weaponData, detail ? detail->pWeapon() : std::shared_ptr<WeaponInfo>{})};
    };
    // The reinforce screen is tested before the detail's absence, so opening it leads forward even
    // if the detail is no longer shown.
    return {{[this] { return IsShow(EUIPanelType::WeaponReinforce); }, Change(E::Mission_2_8_Step_03, true)},
            {[this] { return !IsShow(EUIPanelType::WeaponDetail); }, Change(E::Mission_2_8_Step_01, true)},
            {[this] { return IsTop(EUIPanelType::WeaponDetail); }, ShowStep(2, detailChoice)},
            {{}, HideItems()}};
}

namespace {

UIPanel_Weapon_Reinforce* Reinforce(UIManager* ui) {
    return ui ? dynamic_cast<UIPanel_Weapon_Reinforce*>(ui->FindPanel(EUIPanelType::WeaponReinforce))
              : nullptr;
}

int32_t Selected(UIManager* ui) {
    UIPanel_Weapon_Reinforce* r = Reinforce(ui);
    // No reinforce screen reads as nothing selected.
    return r ? r->GetSelectedWeaponCount() : 0;
}

}  // namespace

Rows TutorialState_Mission_2_8_Step_03::Table() {
    // The reinforced weapon is equipped and a spare lies on the board.
    const auto ready = [this] {
        UIPanel_Weapon_Reinforce* r = Reinforce(_uiManager);
        return r != nullptr && tutorial_hint::IsEquipped(*_weaponData, r->pWeapon().get()) &&
               tutorial_hint::HasSpare(*_weaponData);
    };
    // A closed screen leads back before anything reads its contents. The covered case comes next,
    // so a selection moves the hint to step 4 only while the screen is on top. Of the two page
    // rows, mark 1 is for a ready weapon and mark 2 for the rest, including a ready one's lost
    // spare.
    return {{[this] { return !IsShow(EUIPanelType::WeaponReinforce); }, Change(E::Mission_2_8_Step_02, true)},
            {[this] { return !IsTop(EUIPanelType::WeaponReinforce); }, HideItems()},
            {[this, ready] { return ready() && Selected(_uiManager) >= 1; },
             Change(E::Mission_2_8_Step_04, true)},
            {ready, ShowStep(3, [] { return TutorialParams{int32_t{1}}; })},
            {{}, ShowStep(3, [] { return TutorialParams{int32_t{2}}; })}};
}

Rows TutorialState_Mission_2_8_Step_04::Table() {
    // Zero selected here is the exact opposite of the "at least 1" that leads in from step 3, so
    // the two states do not bounce. Readiness is not tested again: this state lasts while the
    // screen is shown and something is selected.
    return {{[this] { return !IsShow(EUIPanelType::WeaponReinforce); }, Change(E::Mission_2_8_Step_02, true)},
            {[this] { return Selected(_uiManager) == 0; }, Change(E::Mission_2_8_Step_03, true)},
            {[this] { return IsTop(EUIPanelType::WeaponReinforce); }, ShowStep(4)},
            {{}, HideItems()}};
}
