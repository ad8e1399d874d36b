/*
 * Builds the layout of a popup that lists disassembly rewards, and fills it from pooled slots and
 * a map of totals. Show empties the map and switches off the slots left from the last showing, so
 * it has to come before the AddItem calls. AddItem feeds the slots and the map together, and
 * UpdateTotalCount then sorts the slots and turns the map into the text, both by descending item
 * type.
 */
#include "weapons/screens/UIPanel_Weapon_DisassembleResult.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/SoundManager.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "weapons/screens/WeaponPopup.h"

using engine::SceneObject;
using Table_Enums::EItemType;
using Slot = UICom_Weapon_DisassembleResult_Slot;

namespace tp = template_parts;

namespace {

// The object names given here are the paths Awake looks up, such as "Container/Slots", so a rename
// has to be made in both places.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {640, 760})->gameObject();
    tp::Label(box, "Title", {580, 60}, {0, 320}, 34)
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(UIPanel_Weapon_DisassembleResult::kTextTitle);
    auto* slots = tp::Rect(box, "Slots", {580, 400}, {0, 60});
    auto* grid = slots->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({120, 120});
    grid->SetSpacing({16, 16});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Four columns take 4 * 120 + 3 * 16 = 528 of the 580 width. Three rows take 392 of the 400
    // height, so a thirteenth slot lands below the area.
    grid->SetConstraintCount(4);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    tp::Label(box, "Total", {580, 130}, {0, -220}, 24);
    auto* close = tp::TextButton(box, "BtnClose", {0, -330}, {220, 80});
    close->Find("Text")->AddComponent<UICom_TextSupporter>(UIPanel_Weapon_DisassembleResult::kTextClose);
    // Added last, when the children that Awake looks up are in place.
    root.AddComponent<UIPanel_Weapon_DisassembleResult>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Weapon_DisassembleResult), Template);

// The items whose title carries its count, so no total follows it.
bool TitleHoldsCount(EItemType t) {
    return t == EItemType::Weapon_Ego || t == EItemType::Ability_Item || t == EItemType::Skin_Item;
}

}  // namespace

void UIPanel_Weapon_DisassembleResult::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Weapon_DisassembleResult;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    _rtSlots = engine::RectTransform::Of(root->Find("Container/Slots"));
    _total_result = tp::FindComponent<engine::Text>(root, "Container/Total");
    _gbjBtnClose = root->Find("Container/BtnClose");
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnCancel(true); });
}

bool UIPanel_Weapon_DisassembleResult::Show() {
    // A showing the base refuses leaves the old totals and slots as they were.
    if (!UIPanel_Base::Show()) return false;
    _dic_itemcounts.clear();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::RewardResult);
    weapon_popup::ScaleIn(_rtContainer.Get());
    // Old slots are only switched off and stay in _slots, the pool AddItem takes from.
    for (auto& slot : _slots)
        if (Slot* s = slot.Get()) s->gameObject()->SetActive(false);
    return true;
}

void UIPanel_Weapon_DisassembleResult::AddItem(EItemType itemType, int64_t count,
                                               Slot::ELuckyType luckyType) {
    auto* parent = _rtSlots.Get();
    if (Slot* slot = TakePooledRow(_slots, parent ? parent->gameObject() : nullptr, true))
        slot->Init(itemType, count, luckyType);
    // The count is added even when no slot could be taken. The first count of a type is stored as
    // it is and later ones are added: 5 and then 7 give 12.
    auto [it, added] = _dic_itemcounts.try_emplace(itemType, count);
    if (!added) it->second = engine::num::SaturatingAdd(it->second, count);
}

void UIPanel_Weapon_DisassembleResult::UpdateTotalCount() {
    // Stable, so rows of one type keep the order they were added in from showing to showing.
    std::stable_sort(_slots.begin(), _slots.end(), [](const auto& a, const auto& b) {
        const Slot* x = a.Get();
        const Slot* y = b.Get();
        // Empty references go to the back, and two of them compare as equal, which keeps the
        // ordering valid for the sort.
        if (!x || !y) return x != nullptr && y == nullptr;
        return static_cast<int32_t>(x->pItemType()) > static_cast<int32_t>(y->pItemType());
    });
    // Moving each slot to the end in turn leaves the siblings in the order of _slots, which the
    // grid follows.
    for (auto& slot : _slots)
        if (Slot* s = slot.Get()) s->gameObject()->SetAsLastSibling();
    std::string text;
    for (auto it = _dic_itemcounts.rbegin(); it != _dic_itemcounts.rend(); ++it) {
        const auto [type, total] = *it;
        // The title takes a 32-bit count, so a total of 3000000000 is passed as 2147483647, while
        // the suffix below prints it in full.
        const auto shownCount = static_cast<int32_t>(std::clamp<int64_t>(
            total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        text += TableManager::GetItemTypeTitle(type, shownCount);
        if (!TitleHoldsCount(type)) text += " : " + std::to_string(total);
        text += "\n";
    }
    // Drops the last line break; with no items the text is empty, and pop_back on it would be
    // undefined.
    if (!text.empty()) text.pop_back();
    if (auto* t = _total_result.Get()) t->SetText(text);
}

void UIPanel_Weapon_DisassembleResult::OnBtnCancel(bool isSound) {
    if (isSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

bool UIPanel_Weapon_DisassembleResult::Hide(bool immediately) {
    return UIPanel_Base::Hide(immediately);
}

// Closes without the click sound and returns true whatever Hide answers.
bool UIPanel_Weapon_DisassembleResult::HideByBackButton() {
    Hide(false);
    return true;
}
