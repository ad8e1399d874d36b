/*
 * Builds and runs a popup of six equip slots, each with its weapon and a switch for automatic gold
 * levelling. The two templates lay out named objects and each class's Awake finds them again by
 * the same names, so a rename has to be made on both sides. Show gives each slot item its weapon
 * and a callback; a click goes from the item to the panel, which flips the flag in AbilityData and
 * redraws the items. Items keep no ON/OFF state of their own: they read it back by weapon key.
 */
#include "weapons/screens/UIPanel_Weapon_AutoGoldLvUpEachSlot.h"

#include <string>

#include "core/ResourceManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/screens/WeaponDetailParts.h"

using engine::SceneObject;
using Table_Enums::EWeaponType;
namespace tp = template_parts;

namespace {

constexpr const char* kAtlas = "Atlas/WeaponDetail";
constexpr engine::Color kOnColor{1, 0.85f, 0.1f, 1};
constexpr engine::Color kOffColor{1, 1, 1, 1};

void ItemTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({200, 240});
    tp::Picture(&root, "Empty", {0.2f, 0.2f, 0.25f, 1}, {180, 180}, {0, 20});
    auto* filled = tp::Picture(&root, "Filled", {0.25f, 0.3f, 0.4f, 1}, {180, 180}, {0, 20});
    tp::Picture(filled->gameObject(), "Weapon", {1, 1, 1, 1}, {140, 140})->SetRaycastTarget(false);
    tp::Picture(filled->gameObject(), "Index", tp::SpriteName{kAtlas, "Slot_1"}, {40, 40}, {-65, 65})
        ->SetRaycastTarget(false);
    // A child of Filled, so an empty slot hides it as well and RefreshOnOff only has to decide for
    // slots that hold a weapon.
    auto* dim = tp::Picture(filled->gameObject(), "Dim", {0, 0, 0, 0.6f}, {180, 180});
    dim->SetRaycastTarget(false);
    // A dark face, so both the yellow ON and the white OFF read on it.
    SceneObject* toggle = tp::TextButton(&root, "BtnToggle", {0, -95}, {160, 50});
    if (auto* face = toggle->GetComponent<engine::Image>()) face->SetColor({0.12f, 0.12f, 0.16f, 1});
    root.AddComponent<UICom_Weapon_AutoGoldLvUpEachSlot_Item>();
}

void PanelTemplate(SceneObject& root) {
    tp::Picture(&root, "Dim", {0, 0, 0, 0.7f}, {720, 1280});
    auto* body = tp::Picture(&root, "Body", {0.12f, 0.12f, 0.16f, 1}, {680, 640});
    tp::Label(body->gameObject(), "Title", {600, 50}, {0, 280}, 30)
        ->SetText(captions::Text(captions::kAutoLvUp));
    auto* slots = tp::Rect(body->gameObject(), "Slots", {660, 520}, {0, -30});
    for (int32_t k = 0; k < UIPanel_Weapon_AutoGoldLvUpEachSlot::kSlotCount; ++k) {
        SceneObject* item = engine::resources::Instantiate(
            UICom_Weapon_AutoGoldLvUpEachSlot_Item::kTemplatePath, slots->gameObject());
        // A slot that could not be created is skipped. The loops over _slotItems test each
        // reference, so the panel works with the remaining ones.
        if (!item) continue;
        // Awake looks for Item_0 to Item_5, so this number is what ties an item to its equip slot.
        item->SetName("Item_" + std::to_string(k));
        // Three columns in two rows: k = 4 gives x = -220 + 220 * 1 = 0 and y = -130, the middle
        // of the lower row.
        engine::RectTransform::Ensure(item)->SetAnchoredPosition(
            {-220.0f + 220.0f * static_cast<float>(k % 3), k < 3 ? 130.0f : -130.0f});
    }
    tp::SetButtonText(tp::TextButton(body->gameObject(), "BtnClose", {290, 290}, {70, 56}), "X");
    root.AddComponent<UIPanel_Weapon_AutoGoldLvUpEachSlot>();
}

// Registration happens as a side effect of initialising this constant. The && stops at the first
// false, so the panel's template is registered only if the item's was.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Weapon_AutoGoldLvUpEachSlot_Item::kTemplatePath,
                                        ItemTemplate) &&
    engine::resources::RegisterTemplate(
        ui_panel_type::TemplatePath(EUIPanelType::Weapon_AutoGoldLvUpEachSlot), PanelTemplate);

}  // namespace

void UICom_Weapon_AutoGoldLvUpEachSlot_Item::Awake() {
    SceneObject* root = gameObject();
    _gbjEmpty = root->Find("Empty");
    _gbjFilled = root->Find("Filled");
    _gbjDim = root->Find("Filled/Dim");
    _imgWeapon = tp::FindComponent<engine::Image>(root, "Filled/Weapon");
    _imgIndex = tp::FindComponent<engine::Image>(root, "Filled/Index");
    _textOnOff = tp::FindComponent<engine::Text>(root, "BtnToggle/Text");
    tp::BindClick(root->Find("BtnToggle"), [this] { OnBtnToggle(); });
}

// Runs again on each Show of the panel, so it sets both Empty and Filled every time instead of
// relying on what the last weapon left. It does not draw the ON/OFF state; RefreshOnOff must
// follow.
void UICom_Weapon_AutoGoldLvUpEachSlot_Item::InIt(const std::shared_ptr<WeaponInfo>& weapon, int32_t index,
                                                  std::function<void(int32_t)> btnCallBack) {
    _weapon = weapon;
    _index = index;
    OnBtnCallBack = std::move(btnCallBack);
    if (SceneObject* o = _gbjEmpty.Get()) o->SetActive(!weapon);
    if (SceneObject* o = _gbjFilled.Get()) o->SetActive(weapon != nullptr);
    // The text's parent is BtnToggle, so this hides or shows the whole switch and not just its
    // caption.
    SceneObject* label = _textOnOff.Get() ? _textOnOff->gameObject()->parent() : nullptr;
    if (!weapon) {
        if (label) label->SetActive(false);
        return;
    }
    // Weapons for which AsEgo gives null are displayed without a switch.
    if (label) label->SetActive(weapon_detail::AsEgo(weapon.get()) != nullptr);
    ResourceManager* resources = ResourceManager::Instance();
    if (auto* img = _imgWeapon.Get())
        img->SetSprite(resources ? resources->GetSprite_Weapon(weapon->GetKey()) : nullptr);
    // Slots count from 0 and the sprite names from 1: index 0 loads Slot_1, index 5 loads Slot_6.
    if (auto* img = _imgIndex.Get())
        img->SetSprite(tp::LoadSprite({kAtlas, "Slot_" + std::to_string(index + 1)}));
}

void UICom_Weapon_AutoGoldLvUpEachSlot_Item::RefreshOnOff() {
    if (!_weapon) return;
    const bool on = GameData::Instance().pAbilityData().GetAutoGoldLvUp_WeaponKey(_weapon->GetKey());
    if (engine::Text* t = _textOnOff.Get()) {
        t->SetText(captions::Text(on ? captions::kOnCaps : captions::kOffCaps));
        t->SetColor(on ? kOnColor : kOffColor);
    }
    // A Normal weapon has no switch to turn on, so it is left undimmed; the others are dimmed
    // while their flag is off.
    if (SceneObject* dim = _gbjDim.Get())
        dim->SetActive(_weapon->GetWeaponType() != EWeaponType::Normal && !on);
}

void UICom_Weapon_AutoGoldLvUpEachSlot_Item::OnBtnToggle() {
    // Repeats the ego test that hides the button and also covers an item that InIt has not yet
    // given a callback.
    if (!weapon_detail::AsEgo(_weapon.get()) || !OnBtnCallBack) return;
    OnBtnCallBack(_index);
}

void UIPanel_Weapon_AutoGoldLvUpEachSlot::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Weapon_AutoGoldLvUpEachSlot;
    _isFade = false;
    for (int32_t k = 0; k < kSlotCount; ++k)
        _slotItems[static_cast<size_t>(k)] = tp::FindComponent<UICom_Weapon_AutoGoldLvUpEachSlot_Item>(
            gameObject(), "Body/Slots/Item_" + std::to_string(k));
    tp::BindClick(gameObject()->Find("Body/BtnClose"), [this] { OnBtnClose(); });
}

bool UIPanel_Weapon_AutoGoldLvUpEachSlot::Show() {
    if (!UIPanel_Base::Show()) return false;
    WeaponData& data = GameData::Instance().pWeaponData();
    for (int32_t k = 0; k < kSlotCount; ++k)
        if (auto* item = _slotItems[static_cast<size_t>(k)].Get())
            item->InIt(data.GetEquip(k)->pWeapon(), k, [this](int32_t index) { OnBtnToggle(index); });
    // Has to come after the InIt loop, because RefreshOnOff reads the weapon that InIt stores and
    // returns at once without one.
    Refresh();
    return true;
}

void UIPanel_Weapon_AutoGoldLvUpEachSlot::Refresh() {
    for (auto& ref : _slotItems)
        if (auto* item = ref.Get()) item->RefreshOnOff();
}

// Looks the weapon up again from the slot at click time, so the flag changed belongs to what is
// equipped now. The refresh covers all items, not just the clicked one.
void UIPanel_Weapon_AutoGoldLvUpEachSlot::OnBtnToggle(int32_t index) {
    const EquipInfo* slot = GameData::Instance().pWeaponData().GetEquip(index);
    if (slot && slot->pWeapon()) {
        AbilityData& ability = GameData::Instance().pAbilityData();
        const int32_t key = slot->pWeapon()->GetKey();
        ability.SetAutoGoldLvUp_WeaponKey(key, !ability.GetAutoGoldLvUp_WeaponKey(key));
    }
    Refresh();
}

bool UIPanel_Weapon_AutoGoldLvUpEachSlot::HideByBackButton() {
    // Passing false closes without the click sound that the X button makes.
    OnBtnClose(false);
    return true;
}

void UIPanel_Weapon_AutoGoldLvUpEachSlot::OnBtnClose(bool isSound) {
    if (isSound) weapon_detail::Click();
    Hide();
}
