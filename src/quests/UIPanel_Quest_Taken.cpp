/*
 * Builds the popup's template, registered under the panel type's path, and fills its list one
 * reward at a time. Awake finds the parts by the names Template gave them, so a renamed part must
 * change in both. Line objects are pooled: Show from hidden switches them off and empties the
 * list, and AddItem reuses the first inactive one or builds another. A caller therefore shows the
 * panel first and adds items afterwards, since items added while it is hidden would be cleared by
 * the next Show.
 */
#include "quests/UIPanel_Quest_Taken.h"

#include <algorithm>

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextOk = 99101407;
constexpr int kPerRow = 5;
constexpr float kLineStep = 120;
constexpr engine::Color kBoxColour{0.15f, 0.15f, 0.2f, 1};

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBoxColour, {640, 900})->gameObject();
    // A hundred lines of a take-all scroll within the box.
    tp::ScrollList(box, "List", "Slots", kBoxColour, {600, 720}, {0, 60});
    tp::TextButton(box, "BtnCancel", {0, -380}, {220, 80});
    root.AddComponent<UIPanel_Quest_Taken>();
}

// The constant exists for its side effect: its initializer registers the template during static
// initialization.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Quest_Taken), Template);

}  // namespace

void UICom_Quest_Taken_Slot::Set(Table_Enums::EItemType itemType, int64_t count) {
    // Rebuilt on each call, because a pooled line may still hold the tip of an earlier reward.
    _itemInformStr = InGameUtil::ItemInformStr(itemType, count);
    if (auto* icon = _imgIcon.Get())
        if (ResourceManager* res = ResourceManager::Instance())
            icon->SetSprite(res->GetSprite_ItemType(itemType));
    if (auto* t = _textCount.Get()) t->SetText(BigIntegerUtils::ConvertToUserAssetString(count, false));
}

void UICom_Quest_Taken_Slot::OnBtnShowTip() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowItemInformBox(_itemInformStr);
}

void UIPanel_Quest_Taken::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Quest_Taken;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtSlots = root->Find("Container/List/Slots");
    _gbjBtnCancel = root->Find("Container/BtnCancel");
    tp::SetButtonText(_gbjBtnCancel.Get(), TableManager::GetString(kTextOk));
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(); });
}

bool UIPanel_Quest_Taken::Show() {
    // Only a show from hidden starts a new list; takes while open are appended.
    const bool wasShown = IsShow();
    // When the base refuses, the old lines, the sound and the scale stay untouched.
    if (!UIPanel_Base::Show()) return false;
    if (!wasShown) {
        for (auto& s : _slots)
            if (s) s->gameObject()->SetActive(false);
        if (auto* list = engine::RectTransform::Of(_rtSlots.Get())) {
            // The width is kept and the height goes back to zero. AddItem only ever raises the
            // height, so without this a short list after a long one would keep the long scroll
            // range.
            list->SetSizeDelta({list->sizeDelta().x, 0});
            list->SetAnchoredPosition({0, 0});
        }
        SoundManager::Instance()->PlaySFX(SoundManager::ESFX::RewardResult);
        if (auto* box = gameObject()->Find("Container")) {
            // Ends a tween left from an earlier show, so that two do not drive the scale at once.
            engine::tween::Kill(box);
            box->SetLocalScale({0, 0, 1});
            engine::tween::Scale(box, 1.0f, 0.5f).SetEase(engine::tween::Ease::OutBack).SetUpdate(true);
        }
    }
    return true;
}

bool UIPanel_Quest_Taken::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Quest_Taken::OnBtnCancel() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

void UIPanel_Quest_Taken::AddItem(Table_Enums::EItemType itemType, int64_t count) {
    UICom_Quest_Taken_Slot* line = nullptr;
    size_t index = 0;
    // After the loop, index is also the line's place in the grid. Lines are switched off together
    // and reused from the front, so the active ones keep the order in which they were added.
    for (; index < _slots.size(); ++index)
        if (_slots[index] && !_slots[index]->gameObject()->activeSelf()) {
            line = _slots[index].Get();
            break;
        }
    if (!line) {
        // The whole line is its tip button.
        auto* o = tp::AddButton(tp::Picture(_rtSlots.Get(), "Line", {0.25f, 0.25f, 0.3f, 1}, {110, 110}))
                      ->gameObject();
        auto* icon = tp::Picture(o, "Icon", {1, 1, 1, 1}, {80, 80}, {0, 10});
        auto* text = tp::Label(o, "Count", {110, 30}, {0, -40}, 20);
        line = o->AddComponent<UICom_Quest_Taken_Slot>();
        line->_imgIcon = icon;
        line->_textCount = text;
        tp::BindClick(o, [line] { line->OnBtnShowTip(); });
        index = _slots.size();
        _slots.emplace_back(line);
    }
    line->gameObject()->SetActive(true);
    // The division is done on whole numbers before the cast. Index 7 gives column 2 and row 1, so
    // the line sits at x = -240 + 240 = 0 and y = -5 - 120 = -125, and the list is at least 240
    // high.
    const auto column = static_cast<float>(index % kPerRow), row = static_cast<float>(index / kPerRow);
    tp::PlaceRow(line->gameObject(), {-240 + kLineStep * column, -5 - kLineStep * row});
    if (auto* list = engine::RectTransform::Of(_rtSlots.Get()))
        list->SetSizeDelta({list->sizeDelta().x, std::max(list->sizeDelta().y, kLineStep * (row + 1))});
    line->Set(itemType, count);
}

std::vector<UICom_Quest_Taken_Slot*> UIPanel_Quest_Taken::ShownLines() const {
    std::vector<UICom_Quest_Taken_Slot*> out;
    for (const auto& s : _slots)
        if (s && s->gameObject()->activeSelf()) out.push_back(s.Get());
    return out;
}
