/*
 * Builds the table of stage-ranking rewards and refills it at each opening. Template places one
 * row under Items, Awake makes that row the first of the pool, and Show takes a row per bracket
 * through ActivateItem and writes its title, gem and honor. Rows stay in _items between openings.
 */
#include "stage/UIPanel_StageRankingReward.h"

#include "ui/PooledRows.h"

#include "core/BigIntegerUtils.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/StageRanking.h"
#include "stage/UICom_StageRankingReward_Item.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"

using engine::SceneObject;

namespace tp = template_parts;

namespace {

constexpr int32_t kTextTitle = 99109700;
constexpr int32_t kTextOk = 99101407;

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    // Clear of the advert strip at the bottom: the eleven rows, and the button under them.
    SceneObject* box =
        tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {660, 1080}, {0, 70})->gameObject();
    tp::Label(box, "Title", {600, 60}, {0, 500}, 32)
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(kTextTitle);
    auto* items = tp::Rect(box, "Items", {600, 900}, {0, 20});
    // The layout only positions the rows; with size control and expansion off they keep their own
    // size. Eleven rows have ten gaps of 6, so 60 of the 900 height is spacing and about 76 is
    // left for each row.
    auto* layout = items->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(6);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // This row has to be the first child of Items, because Awake fetches it by index 0.
    engine::resources::Instantiate(UICom_StageRankingReward_Item::kTemplatePath, items->gameObject());
    SceneObject* close = tp::TextButton(box, "BtnCancel", {0, -480}, {220, 70});
    close->Find("Text")->AddComponent<UICom_TextSupporter>(kTextOk);
    root.AddComponent<UIPanel_StageRankingReward>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::StageRankingReward), Template);

}  // namespace

void UIPanel_StageRankingReward::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::StageRankingReward;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtItemParent = engine::RectTransform::Of(root->Find("Container/Items"));
    if (auto* parent = _rtItemParent.Get(); parent && parent->gameObject()->childCount() > 0)
        _itemSource = parent->gameObject()->GetChild(0)->GetComponent<UICom_StageRankingReward_Item>();
    // The template's row is the first pooled one.
    if (auto* source = _itemSource.Get()) {
        // Pooled and switched off, so the sample row is used for a bracket instead of standing
        // empty above the real ones.
        _items.emplace_back(source);
        source->gameObject()->SetActive(false);
    }
    tp::BindClick(root->Find("Container/BtnCancel"), [this] { OnBtnCancel(true); });
}

bool UIPanel_StageRankingReward::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Rows lit by an earlier opening go off first, so none stays on beside the newly filled ones.
    for (auto& ref : _items)
        if (auto* item = ref.Get()) item->gameObject()->SetActive(false);
    for (int32_t b = 0; b < StageRanking::kBracketCount; ++b) {
        UICom_StageRankingReward_Item* item = ActivateItem();
        // With no row to be had the remaining brackets are left out, but the panel still opens.
        if (!item) break;
        if (auto* t = item->_textTitle.Get())
            t->SetText(TableManager::GetString(StageRanking::kTextBracketTitle + b));
        if (auto* t = item->_textReward_Gem.Get())
            t->SetText(BigIntegerUtils::ConvertToUserAssetString(StageRanking::BracketGem(b)));
        if (auto* t = item->_textReward_Honor.Get())
            t->SetText(BigIntegerUtils::ConvertToUserAssetString(StageRanking::BracketHonor(b)));
    }
    // Reached only after the base has shown the panel, so a refused Show stays silent.
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::RewardResult);
    return true;
}

// A missing parent is passed on as null, and Show copes with a null row.
UICom_StageRankingReward_Item* UIPanel_StageRankingReward::ActivateItem() {
    auto* parent = _rtItemParent.Get();
    return TakePooledRow(_items, parent ? parent->gameObject() : nullptr, true);
}

bool UIPanel_StageRankingReward::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_StageRankingReward::OnBtnCancel(bool isSound) {
    // The close button passes true; a caller passing false closes the panel without the click
    // sound.
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}
