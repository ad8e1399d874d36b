/*
 * Builds and runs a dialog that asks how many boxes to buy with infinity stones. Template lays out
 * the dialog and attaches the panel; Awake then ties the labels and buttons to it by path. Init
 * must succeed before the count means anything, since it sets the unit price, the maximum and the
 * callback that the other methods share. The step buttons change the count and redraw, while
 * confirm, cancel and the back button end in Answer, which hides the panel and reports the choice.
 */
#include "modes/infinity/UIPanel_Infinity_AskBuyBox.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

void Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// The object names here form the paths that Awake looks up, such as "Box/BtnLeft1", so a rename
// has to be made in both places.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* box = tp::Picture(&root, "Box", {0.16f, 0.17f, 0.24f, 1}, {600, 460})->gameObject();
    tp::Label(box, "Title", {520, 50}, {0, 180}, 30);
    tp::Label(box, "Count", {220, 60}, {0, 80}, 32);
    tp::SetButtonText(tp::TextButton(box, "BtnLeft10", {-245, 80}, {90, 70}), "-10");
    tp::SetButtonText(tp::TextButton(box, "BtnLeft1", {-145, 80}, {90, 70}), "-1");
    tp::SetButtonText(tp::TextButton(box, "BtnRight1", {145, 80}, {90, 70}), "+1");
    tp::SetButtonText(tp::TextButton(box, "BtnRight10", {245, 80}, {90, 70}), "+10");
    tp::Picture(box, "StoneIcon", {0.55f, 0.8f, 1, 1}, {40, 40}, {-160, -20});
    tp::Label(box, "NeedInfinityStone", {280, 50}, {20, -20}, 28);
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {-130, -160}, {220, 80}), captions::kCancelCaps);
    tp::SetButtonText(tp::TextButton(box, "BtnConfirm", {130, -160}, {220, 80}), captions::kOk);
    root.AddComponent<UIPanel_Infinity_AskBuyBox>();
}

// Initialising this constant is what registers the template, during static initialisation; the
// value itself is not read here.
const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Infinity_AskBuyBox), Template);

}  // namespace

void UIPanel_Infinity_AskBuyBox::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Infinity_AskBuyBox;
    _isFade = false;
    SceneObject* root = gameObject();
    _textTitle = tp::FindComponent<engine::Text>(root, "Box/Title");
    _textCount = tp::FindComponent<engine::Text>(root, "Box/Count");
    _textNeedInfinityStone = tp::FindComponent<engine::Text>(root, "Box/NeedInfinityStone");
    tp::BindClick(root->Find("Box/BtnLeft1"), [this] { OnBtnCount_Left_1(); });
    tp::BindClick(root->Find("Box/BtnLeft10"), [this] { OnBtnCount_Left_10(); });
    tp::BindClick(root->Find("Box/BtnRight1"), [this] { OnBtnCount_Right_1(); });
    tp::BindClick(root->Find("Box/BtnRight10"), [this] { OnBtnCount_Right_10(); });
    tp::BindClick(root->Find("Box/BtnCancel"), [this] { OnBtnCancel(); });
    tp::BindClick(root->Find("Box/BtnConfirm"), [this] { OnBtnConfirm(); });
}

// A price of zero or less is refused before any member changes, which also keeps the division
// below valid.
bool UIPanel_Infinity_AskBuyBox::Init(const std::string& strTitle, int64_t needInfinityStone,
                                      OnConfirm onConfirm) {
    if (needInfinityStone <= 0) {
        engine::log::Warning("UIPanel_Infinity_AskBuyBox: a box price of " +
                             std::to_string(needInfinityStone) + " opens nothing");
        return false;
    }
    _onConfirm = std::move(onConfirm);
    _needInfinityStone = needInfinityStone;
    if (auto* t = _textTitle.Get()) t->SetText(strTitle);
    const int64_t stones = std::max<int64_t>(0, GameData::Instance().GetInfinityStone());
    // Whole boxes the stones can pay for: 1050 stones at 200 each give 5. The quotient is capped
    // while still 64-bit, so the narrowing cast can't wrap.
    _countMax = static_cast<int32_t>(
        std::min<int64_t>(stones / needInfinityStone, std::numeric_limits<int32_t>::max()));
    _selectedCount = 1;
    Redraw();
    return true;
}

// Steps clamp instead of being refused: with a maximum of 12, +10 from 5 gives 12, and -10 from 5
// gives 1.
void UIPanel_Infinity_AskBuyBox::Step(int32_t by) {
    Click();
    // The lower bound first, so a maximum of 0 still lets a step right set 0.
    if (by < 0)
        _selectedCount = std::max(1, _selectedCount + by);
    else
        _selectedCount = std::min(_countMax, engine::num::SaturatingAdd(_selectedCount, by));
    Redraw();
}

void UIPanel_Infinity_AskBuyBox::Redraw() {
    if (auto* t = _textCount.Get())
        t->SetText(std::to_string(_selectedCount) + " / " + std::to_string(_countMax));
    // The label pairs the total with the unit price, not with the stones owned: 3 boxes at 200
    // read "600 / 200".
    const int64_t total =
        engine::num::SaturatingMul(_needInfinityStone, static_cast<int64_t>(_selectedCount));
    if (auto* t = _textNeedInfinityStone.Get())
        t->SetText(std::to_string(total) + " / " + std::to_string(_needInfinityStone));
}

void UIPanel_Infinity_AskBuyBox::Answer(bool confirmed, int32_t count) {
    // The callback is taken out of the member before hiding, so it runs at most once per Init, and
    // a callback that calls Init again keeps its new one.
    const OnConfirm onConfirm = std::move(_onConfirm);
    _onConfirm = nullptr;
    Hide();
    if (onConfirm) onConfirm(confirmed, count);
}

void UIPanel_Infinity_AskBuyBox::OnBtnConfirm() {
    Click();
    Answer(true, _selectedCount);
}

void UIPanel_Infinity_AskBuyBox::OnBtnCancel() {
    Click();
    Answer(false, 0);
}

// Counts as a cancel, so the caller still gets its answer, but without the click sound.
bool UIPanel_Infinity_AskBuyBox::HideByBackButton() {
    Answer(false, 0);
    return true;
}
