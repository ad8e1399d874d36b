/*
 * Builds the level-up screen from a template registered during static initialization and drives it
 * for one shared ability record. Init stores the record, and Refresh fills the texts and picks the
 * button from it, using a copy one level higher for the "after" side. A press on the enabled
 * button goes to WeaponAbilityManager::DoLevelUp, which changes the record itself, so the callback
 * here just redraws, or hides the panel once the top level is reached. Awake has to run before
 * Init, since Refresh writes through the references found there and skips the empty ones.
 */
#include "relics/UIPanel_WeaponAbility_LevelUp.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "core/GlobalColors.h"
#include "engine/base/Num.h"
#include "engine/media/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "relics/AbilityScreenParts.h"
#include "relics/UICom_WeaponAbility_Slot.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "tables/_139_ability.h"
#include "tables/_139_ability_exp.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIShineEffect.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace as = ability_screens;
using M = WeaponAbilityManager;

namespace {

constexpr int32_t kTextLevelUp = 99103298;

// The object names and their nesting are the paths Awake looks up, such as
// "Container/ObsidianBack/Obsidian", so a name changed here has to change there too.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {660, 760})->gameObject();
    tp::Rect(box, "SlotParent", {120, 120}, {0, 280});
    tp::Label(box, "NameBefore", {600, 36}, {0, 190}, 24);
    tp::Label(box, "DescBefore", {600, 80}, {0, 130}, 20);
    tp::Picture(box, "Arrow", {0.4f, 1, 0.4f, 1}, {40, 30}, {0, 70})
        ->gameObject()
        ->AddComponent<engine::ParticleSystem>();
    tp::Label(box, "NameAfter", {600, 36}, {0, 20}, 24);
    tp::Label(box, "DescAfter", {600, 80}, {0, -40}, 20);
    tp::Label(box, "CriDmg", {600, 36}, {0, -120}, 22);
    // Black behind the balance, so both its red and its green read.
    auto* balance = tp::Picture(box, "ObsidianBack", {0, 0, 0, 1}, {600, 40}, {0, -180});
    balance->SetRaycastTarget(false);
    tp::Label(balance->gameObject(), "Obsidian", {600, 36}, {}, 22);
    as::Caption(tp::TextButton(box, "BtnLevelUp", {0, -290}, {280, 90}), kTextLevelUp);
    // Sits exactly on BtnLevelUp; Refresh keeps one of the two visible at a time.
    as::Caption(tp::TextButton(box, "BtnLevelUp_Disabled", {0, -290}, {280, 90}), kTextLevelUp);
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {290, 340}, {60, 60}), "X");
    // Added last, when the children that Awake looks up already exist.
    root.AddComponent<UIPanel_WeaponAbility_LevelUp>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::WeaponAbilityLevelUp), Template);

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Grades 1 and 2 pick their own column and every other value falls through to the third, here and
// in ExpOf, so the caller checks the range 1 to 3 first.
float CriDmgOf(const _139_ability_exp::Values& row, int32_t grade) {
    return grade == 1 ? row._cridmg_bonus_1 : grade == 2 ? row._cridmg_bonus_2 : row._cridmg_bonus_3;
}
int32_t ExpOf(const _139_ability_exp::Values& row, int32_t grade) {
    return grade == 1 ? row._exp_grade_1 : grade == 2 ? row._exp_grade_2 : row._exp_grade_3;
}

}  // namespace

void UIPanel_WeaponAbility_LevelUp::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponAbilityLevelUp;
    _isFade = false;
    SceneObject* root = gameObject();
    if (SceneObject* view =
            as::MakeView(UICom_WeaponAbility_Slot::kTemplatePath, root->Find("Container/SlotParent")))
        _slot = view->GetComponent<UICom_WeaponAbility_Slot>();
    _textNameBefore = tp::FindComponent<engine::Text>(root, "Container/NameBefore");
    _textDescBefore = tp::FindComponent<engine::Text>(root, "Container/DescBefore");
    _textNameAfter = tp::FindComponent<engine::Text>(root, "Container/NameAfter");
    _textDescAfter = tp::FindComponent<engine::Text>(root, "Container/DescAfter");
    _textCriDmg = tp::FindComponent<engine::Text>(root, "Container/CriDmg");
    _textObsidian = tp::FindComponent<engine::Text>(root, "Container/ObsidianBack/Obsidian");
    _gbjBtnLevelUp = root->Find("Container/BtnLevelUp");
    _gbjBtnLevelUp_Disabled = root->Find("Container/BtnLevelUp_Disabled");
    _particleArrow = tp::FindComponent<engine::ParticleSystem>(root, "Container/Arrow");
    // The arrow's particles rest until a level-up succeeds; OnBtnLevelUp's callback plays them.
    if (auto* arrow = _particleArrow.Get()) arrow->Stop();
    // The disabled twin gets no handler, so a press on it starts nothing.
    tp::BindClick(_gbjBtnLevelUp.Get(), [this] { OnBtnLevelUp(); });
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnClose(); });
}

void UIPanel_WeaponAbility_LevelUp::Init(const std::shared_ptr<WeaponAbilityInfo>& ability) {
    _ability = ability;
    Refresh();
}

// Reads everything anew from the record and the balance, so the same call serves the opening and
// the redraw after a level-up.
void UIPanel_WeaponAbility_LevelUp::Refresh() {
    if (!_ability) return;
    const WeaponAbilityInfo& a = *_ability;
    if (auto* slot = _slot.Get()) {
        as::SetActive(slot->pGbj(), true);
        // Without a weapon to compare with, the state can be 0 (some ego weapon holds the ability)
        // or -1 (none does), but not 1.
        slot->SetEquipState(M::GetEquipState(&a, nullptr));
        slot->Init(_ability);
    }
    if (auto* t = _textNameBefore.Get()) t->SetText(as::NameAndLevel(a));
    if (auto* t = _textDescBefore.Get()) t->SetText(M::GetDesc(&a));
    // The preview works on a copy, because raising the level on the shared record would change it
    // for the weapons and the collection as well.
    WeaponAbilityInfo next(a);
    next.SetIsHave(true);
    next.SetLevel(a.GetLevel() + 1);
    if (auto* t = _textNameAfter.Get()) t->SetText(as::NameAndLevel(next));
    // The tag is matched literally, so a description whose colour tag is written in another way
    // keeps its colour.
    if (auto* t = _textDescAfter.Get())
        t->SetText(ReplaceAll(M::GetDesc(&next), "<color=orange>", kAfterColor));

    const int64_t balance = GameData::Instance().GetObsidian();
    const int32_t price = M::GetNeedObsidianForLevelUp(a);
    // The colour is passed last but stands first in the pattern: {2} wraps the balance {0}, while
    // the price {1} keeps the label's own colour.
    if (auto* t = _textObsidian.Get())
        t->SetText(as::Fmt("<color={2}>{0}</color> / {1}", BigIntegerUtils::ConvertToUserAssetString(balance),
                           BigIntegerUtils::ConvertToUserAssetString(price),
                           balance < price ? std::string(kShortColor) : GlobalColors::_hex_greenLight));

    const auto* row = a.pTableInfo();
    // Grade 0 stands for a record without a table row; it fails the range check below and leaves
    // the need at 0.
    const int32_t grade = row ? row->_grade : 0;
    const auto* levelRow = _139_ability_exp::GetItem(a.GetLevel());
    const auto* nextRow = _139_ability_exp::GetItem(a.GetLevel() + 1);
    int32_t need = 0;
    // The need comes from the current level's row and the bonus from the next one: at level 3, exp
    // is read from row 3 and the percentage from row 4. A bonus of 0.05 prints as "+ 5%"; rounding
    // drops the small float error left by the multiplication.
    if (levelRow && grade >= 1 && grade <= 3) {
        // The next row exists for every level below the top; without it the line is left.
        if (nextRow)
            if (auto* t = _textCriDmg.Get())
                t->SetText(
                    as::Fmt("+ {0}%", engine::num::RoundToInt64(double{CriDmgOf(*nextRow, grade)} * 100)));
        need = ExpOf(*levelRow, grade);
    }
    // Exact amounts suffice. This picks the button's look; DoLevelUp checks exp and balance again
    // before it asks the server.
    const bool can = balance >= price && a.GetExp() >= need;
    as::SetActive(_gbjBtnLevelUp, can);
    as::SetActive(_gbjBtnLevelUp_Disabled, !can);
}

void UIPanel_WeaponAbility_LevelUp::OnBtnLevelUp() {
    if (!_ability) return;
    // The reply may arrive after the panel is gone, so the callback holds a reference it can test
    // instead of a bare this.
    engine::Ref<UIPanel_WeaponAbility_LevelUp> self(this);
    M::DoLevelUp(_ability, [self](bool ok) {
        if (!ok || !self) return;
        if (auto* slot = self->_slot.Get())
            if (UIShineEffect* shine = slot->pUiShiny()) shine->Play();
        if (auto* arrow = self->_particleArrow.Get()) arrow->Play();
        as::Sound(SoundManager::ESFX::Weapon_NewItem_Grade);
        // DoLevelUp has raised the record before calling back, so this reads the new level. With a
        // top level of 10, going from 8 to 9 redraws and going from 9 to 10 hides the panel, as
        // there is no further level to preview.
        if (self->_ability->GetLevel() < _101_global_value::Value1(M::kLevelMax))
            self->Refresh();
        else
            self->Hide(false);
    });
}

void UIPanel_WeaponAbility_LevelUp::OnBtnClose() {
    as::Click();
    Hide(false);
}

// Leaves the same way as OnBtnClose, but without the click feedback.
bool UIPanel_WeaponAbility_LevelUp::HideByBackButton() {
    Hide(false);
    return true;
}
