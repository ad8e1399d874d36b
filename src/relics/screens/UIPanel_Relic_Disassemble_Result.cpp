/*
 * Builds the layout of a reward list in code and runs the panel on top of it. Template names the
 * parts and Awake finds them by those same names, so a rename has to be made in both. A caller
 * shows the panel first and adds entries afterwards, because a successful Show hides every slot.
 * Slots are pooled: hiding one frees it for the next entry, and the pool in _slots grows only when
 * none is free.
 */
#include "relics/screens/UIPanel_Relic_Disassemble_Result.h"

#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/RelicInfo.h"
#include "shop/exchange/UIPanel_Shop_Exchange_Taken.h"
#include "ui/Captions.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponInfo_Ego.h"

using engine::SceneObject;
using Table_Enums::EItemType;
namespace tp = template_parts;

namespace {

constexpr engine::Color kInk{0.96f, 0.95f, 0.92f, 1};
constexpr engine::Color kBox{0.12f, 0.12f, 0.16f, 1};

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.7f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBox, {660, 820})->gameObject();
    tp::Label(box, "Title", {600, 56}, {0, 360}, 32)->SetColor(kInk);
    tp::Label(box, "Desc", {600, 48}, {0, 305}, 24)->SetColor(kInk);
    SceneObject* slots = tp::ScrollList(box, "List", "Slots", kBox, {640, 540}, {0, 0})->gameObject();
    auto* grid = slots->AddComponent<engine::GridLayoutGroup>();
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Five columns fit the 640 wide list: 5 * 112 for the cells, 4 * 12 for the gaps and 2 * 8 for
    // the padding make 624.
    grid->SetConstraintCount(5);
    grid->SetCellSize({112, 112});
    grid->SetSpacing({12, 12});
    grid->SetPadding({8, 8, 8, 8});
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    auto* fitter = slots->AddComponent<engine::ContentSizeFitter>();
    // The content grows with its rows, which is what lets the list scroll. Four rows need 4 * 112
    // + 3 * 12 + 16 = 500 and fit the 540 high view; a fifth makes 624, so scrolling starts with
    // the 21st entry.
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {0, -345}, {220, 72}), captions::kOk);
    // Added last, when every part that Awake looks up by name exists.
    root.AddComponent<UIPanel_Relic_Disassemble_Result>();
}

// The constant exists for its initialiser, which registers the template during static
// initialisation.
const bool kRegistered =
    engine::resources::RegisterTemplate(UIPanel_Relic_Disassemble_Result::kTemplatePath, Template);

}  // namespace

void UIPanel_Relic_Disassemble_Result::Awake() {
    UIPanel_Base::Awake();
    (void)kRegistered;
    _uipanel_type = EUIPanelType::Shop_Exchange_Taken;
    _isFade = false;
    SceneObject* root = gameObject();
    _textTitle = tp::FindComponent<engine::Text>(root, "Container/Title");
    _textDesc = tp::FindComponent<engine::Text>(root, "Container/Desc");
    _rtSlots = engine::RectTransform::Of(root->Find("Container/List/Slots"));
    tp::BindClick(root->Find("Container/BtnCancel"), [this] { OnBtnCancel(); });
}

bool UIPanel_Relic_Disassemble_Result::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Clears what an earlier showing left behind. When the base refuses to show, the slots stay as
    // they are.
    DeactivateAllSlots();
    return true;
}

// Closes as the cancel button does, but without the sound.
bool UIPanel_Relic_Disassemble_Result::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

void UIPanel_Relic_Disassemble_Result::OnBtnCancel(bool isSound) {
    if (isSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Closing does not depend on the sound: with no SoundManager the panel still hides.
    Hide(false);
}

// Sets the two texts only; the slots are left alone, so it may come before or after the entries.
void UIPanel_Relic_Disassemble_Result::Init(const std::string& strTitle, const std::string& strDesc) {
    if (auto* t = _textTitle.Get()) t->SetText(strTitle);
    if (auto* t = _textDesc.Get()) t->SetText(strDesc);
}

UICom_Shop_Exchange_Taken_Slot* UIPanel_Relic_Disassemble_Result::ActivateSlot() {
    // The size before the call tells a new slot from a reused one. With three slots all in use,
    // the pool grows to four and the new slot is moved to the end; with one of the three hidden,
    // the size stays three and nothing moves.
    const size_t made = _slots.size();
    SceneObject* parent = _rtSlots ? _rtSlots->gameObject() : nullptr;
    // A reused slot keeps its place; only a new one goes last.
    UICom_Shop_Exchange_Taken_Slot* slot = TakePooledRow(_slots, parent, false);
    if (slot && _slots.size() > made) slot->gameObject()->SetAsLastSibling();
    return slot;
}

void UIPanel_Relic_Disassemble_Result::DeactivateAllSlots() {
    // Hidden slots stay in the pool and keep their order for the next list.
    for (const auto& slot : _slots)
        if (slot) slot->gameObject()->SetActive(false);
}

void UIPanel_Relic_Disassemble_Result::AddItem(EItemType itemType, int64_t count) {
    // The count is not checked here, so an entry with a count of zero takes a slot too.
    if (auto* slot = ActivateSlot()) slot->Init(itemType, count);
}

// Nothing to list takes no slot, so no stale one is shown.
void UIPanel_Relic_Disassemble_Result::AddItem_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego) {
    if (!ego) return;
    if (auto* slot = ActivateSlot()) slot->Init_Ego(ego);
}

void UIPanel_Relic_Disassemble_Result::AddItem_Relic(const std::shared_ptr<RelicInfo>& relic) {
    if (!relic) return;
    if (auto* slot = ActivateSlot()) slot->Init_Relic(relic);
}
