/*
 * Draws one owned weapon as an icon and, when a callback is given, lets a tap toggle it in a
 * material list. A template builds the child objects, and Awake looks them up by the same names,
 * so a rename must be made in both places. ReinforceWeaponView does the drawing and holds no
 * weapon itself; the row keeps the weapon, the callback and the selected flag. Both Init forms go
 * through the display-only one, which resets the selection before anything is drawn.
 */
#include "weapons/screens/UICom_Weapon_Reinforce_Material.h"

#include <string>

#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_WeaponSlot.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({120, 120});
    auto* back = root.AddComponent<engine::Image>();
    back->SetColor({0.3f, 0.3f, 0.35f, 1});
    // The button sits on the root's own image, so the pictures and labels above it give up their
    // raycasts to let a tap anywhere on the icon reach it.
    tp::AddButton(back);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {96, 96})->SetRaycastTarget(false);
    // Both badges share the upper left corner, 40 by 32 around (-38, 42) in a 120 by 120 icon;
    // Draw switches each one on or off.
    for (const char* name : {"Reinforce_Normal", "Reinforce_Super"}) {
        auto* badge = tp::Picture(&root, name, {0.08f, 0.08f, 0.1f, 0.9f}, {40, 32}, {-38, 42});
        badge->SetRaycastTarget(false);
        tp::Label(badge->gameObject(), "Text", {40, 32}, {}, 22)->SetRaycastTarget(false);
    }
    tp::Picture(&root, "Level_Gold_Back", {0.08f, 0.08f, 0.1f, 0.9f}, {116, 28}, {0, -44})
        ->SetRaycastTarget(false);
    tp::Label(&root, "Level_Gold", {116, 28}, {0, -44}, 20)->SetRaycastTarget(false);
    tp::Picture(&root, "Level_Soul_Back", {0.08f, 0.08f, 0.1f, 0.9f}, {52, 28}, {30, 42})
        ->SetRaycastTarget(false);
    tp::Label(&root, "Level_Soul", {52, 28}, {30, 42}, 20)->SetRaycastTarget(false);
    auto* select = tp::Picture(&root, "Select", {0.2f, 0.85f, 0.3f, 0.45f}, {120, 120});
    select->SetRaycastTarget(false);
    // Starts hidden, matching _isSelected, which is false until the first tap.
    select->gameObject()->SetActive(false);
    root.AddComponent<UICom_Weapon_Reinforce_Material>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Weapon_Reinforce_Material::kTemplatePath, Template);

// The rows' one builder; not re-entrant.
std::string& Sb() {
    static std::string sb;
    sb.clear();
    return sb;
}

}  // namespace

void ReinforceWeaponView::Bind(SceneObject* root) {
    // The frame is the root's own image in the icon template, but a child named "Back" wins when
    // there is one, as in the card template.
    if (!_imgBack) _imgBack = root->GetComponent<engine::Image>();
    if (auto* back = tp::FindComponent<engine::Image>(root, "Back")) _imgBack = back;
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _gbjReinforce_normal = root->Find("Reinforce_Normal");
    _gbjReinforce_super = root->Find("Reinforce_Super");
    _textReinforce_normal = tp::FindComponent<engine::Text>(root, "Reinforce_Normal/Text");
    _textReinforce_super = tp::FindComponent<engine::Text>(root, "Reinforce_Super/Text");
    _textLevel_Gold = tp::FindComponent<engine::Text>(root, "Level_Gold");
    _textLevel_Soul = tp::FindComponent<engine::Text>(root, "Level_Soul");
}

void ReinforceWeaponView::Draw(const WeaponInfo_Ego& weapon, int32_t reinforce, std::string& sb) {
    ResourceManager* resources = ResourceManager::Instance();
    if (auto* back = _imgBack.Get())
        back->SetSprite(resources ? resources->GetSprite_WeaponBox(
                                        weapon.GetIsHonor(), weapon.GetWeaponType(), weapon.GetJobType())
                                  : nullptr);
    if (auto* icon = _imgIcon.Get())
        icon->SetSprite(resources ? resources->GetSprite_Weapon(weapon.GetKey()) : nullptr);
    SceneObject* normal = _gbjReinforce_normal.Get();
    SceneObject* super = _gbjReinforce_super.Get();
    // The badges are handled as a pair: if a layout lacks either object, neither badge nor its
    // text is touched. An empty string from ReinforceBadge means that badge is hidden.
    if (normal && super) {
        const UICom_WeaponSlot::Badge badge = UICom_WeaponSlot::ReinforceBadge(reinforce);
        normal->SetActive(!badge.normal.empty());
        super->SetActive(!badge.super.empty());
        if (auto* t = _textReinforce_normal.Get()) t->SetText(badge.normal);
        if (auto* t = _textReinforce_super.Get()) t->SetText(badge.super);
    }
    if (auto* t = _textLevel_Gold.Get()) {
        sb.clear();
        // Level 12 gives "Lv.12"; at 0 or below the builder stays empty, and setting that empty
        // text wipes what a previous weapon left in a reused icon.
        if (weapon.GetLevelGold() > 0) sb.append("Lv.").append(std::to_string(weapon.GetLevelGold()));
        t->SetText(sb);
    }
    if (auto* t = _textLevel_Soul.Get()) {
        sb.clear();
        if (weapon.GetLevelSoul() > 0) sb.append("+").append(std::to_string(weapon.GetLevelSoul()));
        t->SetText(sb);
    }
}

void UICom_Weapon_Reinforce_Material::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    _view.Bind(root);
    _gbjSelect = root->Find("Select");
    _btnSelect = root->GetComponent<engine::Button>();
    tp::BindClick(root, [this] { OnBtnSelect(); });
}

void UICom_Weapon_Reinforce_Material::Init(const std::shared_ptr<WeaponInfo_Ego>& weapon, OnSelect onSelect) {
    // Must run first: it clears the callback and disables the button, which the lines below then
    // set again for a selectable row.
    Init(weapon);
    if (!weapon) return;
    _onSelect = std::move(onSelect);
    if (auto* b = _btnSelect.Get()) b->SetInteractable(true);
}

void UICom_Weapon_Reinforce_Material::Init(const std::shared_ptr<WeaponInfo_Ego>& weapon) {
    _weapon = weapon;
    if (!weapon) {
        if (SceneObject* o = _gbj.Get()) o->SetActive(false);
        return;
    }
    // Dropping the old callback, mark and button state here keeps a reused row from reporting to
    // the screen that had it before.
    _onSelect = nullptr;
    CancelSelect();
    if (auto* b = _btnSelect.Get()) b->SetInteractable(false);
    _view.Draw(*weapon, weapon->GetReinforce(), Sb());
}

void UICom_Weapon_Reinforce_Material::OnBtnSelect() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Flipped before the callback runs, so the screen reads the new state from pIsSelected and can
    // refuse it with SetSelect.
    _isSelected = !_isSelected;
    if (SceneObject* mark = _gbjSelect.Get()) mark->SetActive(_isSelected);
    // A copy: the screen may re-initialise this row from inside its callback.
    if (OnSelect call = _onSelect) call(this);
}

void UICom_Weapon_Reinforce_Material::CancelSelect() {
    SetSelect(false);
}

// Keeps the flag and the mark in step. It calls nothing back, so the screen can use it inside its
// own selection callback without a loop.
void UICom_Weapon_Reinforce_Material::SetSelect(bool isSelected) {
    _isSelected = isSelected;
    if (SceneObject* mark = _gbjSelect.Get()) mark->SetActive(isSelected);
}
