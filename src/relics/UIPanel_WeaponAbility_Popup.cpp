/*
 * Shows one ability against one slot of an ego weapon and offers the actions that fit its state.
 * Open gets the panel from the UI manager and hands it weapon, slot and ability; Refresh derives
 * the buttons from those three. Equip and unequip go to WeaponAbilityManager, which asks the
 * server and reports back, while level-up opens its own screen on the same shared record. From
 * Show to Hide the popup listens for OnChangeWeaponAbilities, so a level gained on that other
 * screen redraws this one.
 */
#include "relics/UIPanel_WeaponAbility_Popup.h"

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "relics/AbilityScreenParts.h"
#include "relics/UICom_WeaponAbility_Detail.h"
#include "relics/UIPanel_WeaponAbility_LevelUp.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "tables/_101_global_value.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace as = ability_screens;
using M = WeaponAbilityManager;

namespace {

constexpr int32_t kTextEquip = 99104504;
constexpr int32_t kTextUnequip = 99104516;
constexpr int32_t kTextLevelUp = 99103298;
constexpr int32_t kTextClose = 99105208;

// Both level-up buttons carry a child named "Obsidian", which Awake finds by path and Refresh
// fills with the price.
void PricedButton(SceneObject* box, const char* name, engine::Vec2 pos) {
    auto* button = tp::TextButton(box, name, pos, {260, 90});
    as::Caption(button, kTextLevelUp);
    tp::Label(button, "Obsidian", {240, 30}, {0, -28}, 18)->SetColor({0.1f, 0.1f, 0.12f, 1});
}

// Equip and unequip share the left place and the two level-up looks share the right one, so
// Refresh must show at most one of each pair. BtnClose lies between them, overlapping both, and
// appears when those four are hidden.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {660, 420})->gameObject();
    tp::Rect(box, "DetailParent", {600, 130}, {0, 90});
    as::Caption(tp::TextButton(box, "BtnEquip", {-150, -110}, {260, 90}), kTextEquip);
    as::Caption(tp::TextButton(box, "BtnUnequip", {-150, -110}, {260, 90}), kTextUnequip);
    PricedButton(box, "BtnLevelUp", {150, -110});
    PricedButton(box, "BtnLevelUp_Disabled", {150, -110});
    as::Caption(tp::TextButton(box, "BtnClose", {0, -110}, {260, 90}), kTextClose);
    tp::SetButtonText(tp::TextButton(box, "BtnBack", {290, 170}, {60, 60}), "X");
    root.AddComponent<UIPanel_WeaponAbility_Popup>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::WeaponAbilityPopup), Template);

}  // namespace

void UIPanel_WeaponAbility_Popup::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponAbilityPopup;
    _isFade = false;
    SceneObject* root = gameObject();
    if (SceneObject* view =
            as::MakeView(UICom_WeaponAbility_Detail::kTemplatePath, root->Find("Container/DetailParent")))
        _detail = view->GetComponent<UICom_WeaponAbility_Detail>();
    _gbjBtnEquip = root->Find("Container/BtnEquip");
    _gbjBtnUnequip = root->Find("Container/BtnUnequip");
    _gbjBtnLevelUp = root->Find("Container/BtnLevelUp");
    _gbjBtnLevelUp_Disabled = root->Find("Container/BtnLevelUp_Disabled");
    _gbjBtnClose = root->Find("Container/BtnClose");
    // Both price labels are collected, so Refresh can write the price without asking which button
    // is visible.
    for (const char* path : {"Container/BtnLevelUp/Obsidian", "Container/BtnLevelUp_Disabled/Obsidian"})
        _textObsidians.emplace_back(tp::FindComponent<engine::Text>(root, path));
    tp::BindClick(_gbjBtnEquip.Get(), [this] { OnBtnEquip(); });
    tp::BindClick(_gbjBtnUnequip.Get(), [this] { OnBtnUnequip(); });
    tp::BindClick(_gbjBtnLevelUp.Get(), [this] { OnBtnLevelUp(); });
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnClose(); });
    // The corner button stays available in every state, while BtnClose is shown just for an
    // ability that is not owned.
    tp::BindClick(root->Find("Container/BtnBack"), [this] { OnBtnClose(); });
}

// A missing UI, a missing panel and a panel of another type all end as null, so callers have to
// check the result before using it.
UIPanel_WeaponAbility_Popup* UIPanel_WeaponAbility_Popup::Open(
    const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot,
    const std::shared_ptr<WeaponAbilityInfo>& ability) {
    UIManager* ui = UIManager::Instance();
    auto* popup =
        ui ? dynamic_cast<UIPanel_WeaponAbility_Popup*>(ui->ShowPanel(EUIPanelType::WeaponAbilityPopup))
           : nullptr;
    if (popup) popup->Init(ego, abilitySlot, ability);
    return popup;
}

// Replaces weapon, slot and ability together before redrawing, so a reused panel does not mix the
// old weapon with the new ability.
void UIPanel_WeaponAbility_Popup::Init(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot,
                                       const std::shared_ptr<WeaponAbilityInfo>& ability) {
    _ego = ego;
    _abilitySlot = abilitySlot;
    _ability = ability;
    Refresh();
}

// Registers after the base has agreed to show, so a refused show leaves no listener behind.
bool UIPanel_WeaponAbility_Popup::Show() {
    if (!UIPanel_Base::Show()) return false;
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnChangeWeaponAbilities);
    return true;
}

// Unregisters before the base hides, so a change broadcast during or after the hiding no longer
// redraws this popup.
bool UIPanel_WeaponAbility_Popup::Hide(bool immediately) {
    ObserverSystem::Handler::RemoveListner(this);
    return UIPanel_Base::Hide(immediately);
}

void UIPanel_WeaponAbility_Popup::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg.As<ObserverSystem::Msg::OnChangeWeaponAbilities>()) Refresh();
}

void UIPanel_WeaponAbility_Popup::Refresh() {
    // An event can come before Init has supplied an ability; there is nothing to draw then.
    if (!_ability) return;
    if (auto* detail = _detail.Get()) {
        // 1 means this weapon holds the ability, 0 that another ego weapon does, and -1 that none
        // does.
        detail->SetEquipState(M::GetEquipState(_ability.get(), _ego.get()));
        detail->Init(_ability);
    }
    // An ability not owned can be neither equipped nor raised. The early return leaves the price
    // labels as they were, which does not show because their buttons are hidden.
    if (!_ability->GetIsHave()) {
        for (auto* b : {&_gbjBtnEquip, &_gbjBtnUnequip, &_gbjBtnLevelUp, &_gbjBtnLevelUp_Disabled})
            as::SetActive(*b, false);
        as::SetActive(_gbjBtnClose, true);
        return;
    }
    // Compares the record's address, not its key. This works because slots and collection share
    // one object per ability, which WeaponAbilityData keeps across its resets. Without a weapon it
    // is false, and the equip button shows.
    const bool holds = _ego && _ego->GetAbility(_abilitySlot) == _ability;
    as::SetActive(_gbjBtnEquip, !holds);
    as::SetActive(_gbjBtnUnequip, holds);
    if (_ability->GetLevel() < _101_global_value::Value1(M::kLevelMax)) {
        // Just exp decides here: with a need of 100, 99 shows the disabled look and 100 the active
        // one. The obsidian balance is judged on the level-up screen.
        const bool enough = _ability->GetExp() >= M::GetExpMax(*_ability);
        as::SetActive(_gbjBtnLevelUp, enough);
        as::SetActive(_gbjBtnLevelUp_Disabled, !enough);
    } else {
        // At the top level neither look applies, so the right place stays empty.
        as::SetActive(_gbjBtnLevelUp, false);
        as::SetActive(_gbjBtnLevelUp_Disabled, false);
    }
    const std::string price =
        BigIntegerUtils::ConvertToUserAssetString(M::GetNeedObsidianForLevelUp(*_ability));
    for (auto& t : _textObsidians)
        if (t) t->SetText(price);
    as::SetActive(_gbjBtnClose, false);
}

void UIPanel_WeaponAbility_Popup::OnBtnEquip() {
    as::Sound(SoundManager::ESFX::AbilityOnOff);
    engine::Ref<UIPanel_WeaponAbility_Popup> self(this);
    // The popup closes on success; if the server refuses or the player declines the move, it stays
    // open for another try. The reference guards against a reply that outlives the popup.
    M::Equip(_ego, _abilitySlot, _ability, [self](bool ok) {
        if (ok && self) self->Hide(false);
    });
}

void UIPanel_WeaponAbility_Popup::OnBtnUnequip() {
    as::Sound(SoundManager::ESFX::AbilityOnOff);
    engine::Ref<UIPanel_WeaponAbility_Popup> self(this);
    // The true asks for a broadcast to the other screens. Unequip calls back before it broadcasts,
    // so Hide has already removed this popup's listener by then; Equip broadcasts first, so there
    // the popup redraws once before it hides.
    M::Unequip(_ego, _abilitySlot, true, [self](bool ok) {
        if (ok && self) self->Hide(false);
    });
}

void UIPanel_WeaponAbility_Popup::OnBtnLevelUp() {
    as::Click();
    UIManager* ui = UIManager::Instance();
    auto* screen =
        ui ? dynamic_cast<UIPanel_WeaponAbility_LevelUp*>(ui->ShowPanel(EUIPanelType::WeaponAbilityLevelUp))
           : nullptr;
    // The popup is not hidden here. Both panels work on the same record, and the broadcast after a
    // level-up brings this one up to date.
    if (screen) screen->Init(_ability);
}

void UIPanel_WeaponAbility_Popup::OnBtnClose() {
    as::Click();
    Hide(false);
}

// The same exit as OnBtnClose without the click feedback.
bool UIPanel_WeaponAbility_Popup::HideByBackButton() {
    Hide(false);
    return true;
}
