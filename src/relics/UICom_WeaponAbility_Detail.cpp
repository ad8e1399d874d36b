/*
 * Builds and fills the row that describes one weapon ability, and holds the ability_screens
 * helpers. The template makes an empty icon holder, labels and stars; Awake puts an icon view into
 * the holder and keeps references to the parts; Init writes one ability into them. Awake has to
 * come before Init, because a part that has not been looked up is silently skipped.
 */
#include "relics/UICom_WeaponAbility_Detail.h"

#include <string>

#include "core/ScriptExtensions.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/AbilityScreenParts.h"
#include "relics/UICom_WeaponAbility_Slot.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "tables/TableManager.h"
#include "tables/_139_ability.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace as = ability_screens;

namespace {

void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({600, 130});
    tp::Rect(&root, "SlotParent", {120, 120}, {-230, 0});
    tp::AtLeft(tp::Label(&root, "Name", {300, 40}, {0, 35}, 24, engine::TextAnchor::MiddleLeft), {140, 35});
    auto* stars = tp::AtLeft(tp::Rect(&root, "Stars", {90, 24}), {0, 35})->gameObject();
    for (int32_t i = 0; i < 3; ++i)
        tp::Picture(stars, "Star_" + std::to_string(i), {1, 0.85f, 0.2f, 1}, {22, 22},
                    {-28 + 28 * static_cast<float>(i), 0})
            ->SetRaycastTarget(false);
    tp::AtLeft(tp::Label(&root, "Desc", {440, 70}, {0, -20}, 20, engine::TextAnchor::UpperLeft), {140, -20});
    // Added last, so the children that Awake looks up by name are already there.
    root.AddComponent<UICom_WeaponAbility_Detail>();
}

// Evaluated for its side effect: initialising this constant registers the template under its path.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_WeaponAbility_Detail::kTemplatePath, Template);

}  // namespace

namespace ability_screens {

std::string Name(const WeaponAbilityInfo& ability) {
    const auto* row = ability.pTableInfo();
    return row ? TableManager::GetString(row->_name) : std::string();
}

std::string NameAndLevel(const WeaponAbilityInfo& ability) {
    return Fmt("{0} Lv.{1}", Name(ability), ability.GetLevel());
}

// Does nothing when the button or its Text child is missing. The label gives up raycasts so that
// it cannot catch the tap meant for the button.
void Caption(SceneObject* button, int32_t key) {
    auto* text = button ? tp::FindComponent<engine::Text>(button, "Text") : nullptr;
    if (!text) return;
    text->SetRaycastTarget(false);
    text->gameObject()->AddComponent<UICom_TextSupporter>(key);
}

// Null when the parent is missing or the template cannot be made, so callers test the result
// before asking it for a component. A negative sibling puts the view last, 0 puts it first.
SceneObject* MakeView(const char* templatePath, SceneObject* parent, int32_t sibling) {
    if (!parent) return nullptr;
    SceneObject* view = engine::resources::Instantiate(templatePath, parent);
    if (!view) return nullptr;
    view->SetActive(true);
    ScriptExtensions::ResetTransformUnder(view, parent);
    if (sibling < 0)
        view->SetAsLastSibling();
    else
        view->SetSiblingIndex(static_cast<size_t>(sibling));
    return view;
}

}  // namespace ability_screens

void UICom_WeaponAbility_Detail::Awake() {
    (void)kRegistered;
    SceneObject* root = gameObject();
    if (SceneObject* view = as::MakeView(UICom_WeaponAbility_Slot::kTemplatePath, root->Find("SlotParent")))
        _slot = view->GetComponent<UICom_WeaponAbility_Slot>();
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _rtName = engine::RectTransform::Of(root->Find("Name"));
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _rtStars = engine::RectTransform::Of(root->Find("Stars"));
    for (size_t i = 0; i < _gbjStars.size(); ++i)
        _gbjStars[i] = root->Find("Stars/Star_" + std::to_string(i));
}

engine::RectTransform* UICom_WeaponAbility_Detail::pRT() {
    return engine::RectTransform::Of(gameObject());
}

// The icon view shows the mark during its own refresh, which Init sets off; hence the order.
void UICom_WeaponAbility_Detail::SetEquipState(int32_t state) {
    if (auto* slot = _slot.Get()) slot->SetEquipState(state);
}

void UICom_WeaponAbility_Detail::Init(const std::shared_ptr<WeaponAbilityInfo>& ability) {
    if (!ability) return;
    _ability = ability;
    if (auto* slot = _slot.Get()) slot->Init(ability);
    if (auto* t = _textName.Get()) t->SetText(as::NameAndLevel(*ability));
    if (auto* t = _textDesc.Get()) t->SetText(WeaponAbilityManager::GetDesc(ability.get()));
    const auto* row = ability->pTableInfo();
    // No row counts as grade 0, which hides the three stars; grade 2 shows Star_0 and Star_1.
    const int32_t grade = row ? row->_grade : 0;
    for (size_t i = 0; i < _gbjStars.size(); ++i)
        as::SetActive(_gbjStars[i], static_cast<int32_t>(i) < grade);
    // The label got its new text above, so the width is that of this ability's name. With the name
    // at x 140 and 200 wide the stars go to 140 + 200 + 5 = 345; their height stays.
    if (auto* stars = _rtStars.Get(); stars && _rtName.Get() && _textName.Get()) {
        const engine::Vec2 at = stars->anchoredPosition();
        stars->SetAnchoredPosition({_rtName->anchoredPosition().x + _textName->preferredWidth() + 5, at.y});
    }
}
