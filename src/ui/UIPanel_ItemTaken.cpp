/*
 * Builds the received-items popup in code and runs it. Template lays out the box, the slot grid
 * and the button, and Awake finds those parts again by name, so the paths in both must agree. A
 * caller brings the popup up with Show, sets its texts with Init and then adds items, each taking
 * a slot from the pool in _slots. Slots are switched off at the next showing, not destroyed, so
 * they can be used again.
 */
#include "ui/UIPanel_ItemTaken.h"

#include "ui/PooledRows.h"

#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_ItemTaken_Slot.h"
#include "ui/UICom_TextSupporter.h"

using engine::SceneObject;
using Table_Enums::EItemType;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextOk = 99101407;

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {640, 720})->gameObject();
    box->AddComponent<UIPanel_ItemTaken::PopTween>();
    tp::Label(box, "Title", {580, 60}, {0, 300}, 34);
    tp::Label(box, "Desc", {580, 60}, {0, 240});
    auto* slots = tp::Rect(box, "Slots", {580, 400}, {0, 10});
    auto* grid = slots->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({120, 120});
    grid->SetSpacing({16, 16});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Four cells of 120 with three gaps of 16 take 528 of the 580 width, and three rows take 392
    // of the 400 height, so twelve slots fit in the area.
    grid->SetConstraintCount(4);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    auto* cancel = tp::TextButton(box, "BtnCancel", {0, -290}, {220, 84});
    cancel->Find("Text")->AddComponent<UICom_TextSupporter>(kTextOk);
    // Kept out of the list and hidden; the slots are made from the same template.
    auto* kept = engine::resources::Instantiate(UICom_ItemTaken_Slot::kTemplatePath, &root);
    if (kept) {
        kept->SetName("SlotTemplate");
        kept->SetActive(false);
    }
    // Added after the children, so that they exist when Awake looks them up by path.
    root.AddComponent<UIPanel_ItemTaken>();
}

// Registered at start-up, before the panel manager fills the remaining paths with placeholders.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::ItemTaken), Template);

}  // namespace

// ---- pop

void UIPanel_ItemTaken::PopTween::Restart() {
    // An earlier pop may still be running; left alive, it would drive the same scale as the new
    // one.
    _tween.Kill();
    gameObject()->SetLocalScale(_from);
    _tween = tween::Scale(gameObject(), _to, _duration)
                 .SetDelay(_delay)
                 .SetEase(tween::Ease::OutBack)
                 .SetUpdate(true);
}

// Stops a pop cut short when the box goes off. The scale stays where it was until Restart puts it
// back to _from.
void UIPanel_ItemTaken::PopTween::OnDisable() {
    _tween.Kill();
}

// ---- popup

void UIPanel_ItemTaken::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::ItemTaken;
    _isFade = false;
    SceneObject* root = gameObject();
    _textTitle = tp::FindComponent<engine::Text>(root, "Container/Title");
    _textDesc = tp::FindComponent<engine::Text>(root, "Container/Desc");
    _slotTemplate = tp::FindComponent<UICom_ItemTaken_Slot>(root, "SlotTemplate");
    _rtSlots = engine::RectTransform::Of(root->Find("Container/Slots"));
    tp::BindClick(root->Find("Container/BtnCancel"), [this] { OnBtnCancel(true); });
}

bool UIPanel_ItemTaken::Show() {
    const bool shown = UIPanel_Base::Show();
    // A refused showing leaves the listed slots alone and plays neither the sound nor the pop.
    if (!shown) return false;
    // Items have to be added after Show, since this switches off every slot filled before it.
    for (auto& slot : _slots)
        if (auto* s = slot.Get()) s->gameObject()->SetActive(false);
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::RewardResult);
    for (auto* pop : gameObject()->GetComponentsInChildren<PopTween>(true)) pop->Restart();
    return shown;
}

bool UIPanel_ItemTaken::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_ItemTaken::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

void UIPanel_ItemTaken::Init(const std::string& strTitle, const std::string& strDesc) {
    if (auto* t = _textTitle.Get()) t->SetText(strTitle);
    if (auto* t = _textDesc.Get()) t->SetText(strDesc);
}

// The slots go under the Slots grid, which places them. The result can be null, so callers check
// it before filling the slot.
UICom_ItemTaken_Slot* UIPanel_ItemTaken::ActivateSlot() {
    auto* parent = _rtSlots.Get();
    return TakePooledRow(_slots, parent ? parent->gameObject() : nullptr, true);
}

void UIPanel_ItemTaken::AddItem(EItemType itemType, int64_t count) {
    if (auto* slot = ActivateSlot()) slot->Init(itemType, count);
}

void UIPanel_ItemTaken::AddMineKey(int64_t count) {
    if (auto* slot = ActivateSlot()) slot->Init_MineKey(count);
}

void UIPanel_ItemTaken::AddInfinityKey(int64_t count) {
    if (auto* slot = ActivateSlot()) slot->Init_InfinityKey(count);
}

// Nothing to list takes no slot, so no stale one is shown.
void UIPanel_ItemTaken::AddItem_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego) {
    if (!ego) return;
    if (auto* slot = ActivateSlot()) slot->Init_Ego(ego);
}

void UIPanel_ItemTaken::AddItem_Relic(const std::shared_ptr<RelicInfo>& relic) {
    if (!relic) return;
    if (auto* slot = ActivateSlot()) slot->Init_Relic(relic);
}
