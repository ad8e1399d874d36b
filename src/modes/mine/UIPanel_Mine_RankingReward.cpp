/*
 * Builds the ranking's reward table in code and fills it with one row per tier. Two templates are
 * registered at static initialisation, the row and the panel, and the panel's template
 * instantiates one row, which Awake finds and puts into the pool. Show hides the pooled rows, then
 * takes one for each tier and writes its title, gems and honor points. The button and the back key
 * both close through OnBtnCancel, which plays the click sound only for the button.
 */
#include "modes/mine/UIPanel_Mine_RankingReward.h"

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/mine/UICom_MineRanking.h"
#include "tables/TableManager.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextTitle = 99101538;
constexpr int32_t kTextOk = 99101407;

// The row's Awake finds its three labels by the names "Title", "Reward_Gem" and "Reward_Honor", so
// a rename here has to be made there too.
void ItemTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({600, 76});
    root.AddComponent<engine::Image>()->SetColor({0.2f, 0.22f, 0.28f, 1});
    tp::Label(&root, "Title", {240, 40}, {-170, 0}, 24);
    tp::Picture(&root, "GemIcon", {"Atlas/UI", "Goods_Gem"}, {36, 36}, {0, 0});
    tp::Label(&root, "Reward_Gem", {100, 40}, {70, 0}, 24);
    tp::Picture(&root, "HonorIcon", {"Atlas/UI", "Goods_Honor"}, {36, 36}, {150, 0});
    tp::Label(&root, "Reward_Honor", {100, 40}, {230, 0}, 24);
    root.AddComponent<UICom_Mine_RankingReward_Item>();
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    // Clear of the advert strip at the bottom: the eleven rows, and the button under them.
    SceneObject* box =
        tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {660, 1080}, {0, 70})->gameObject();
    tp::Label(box, "Title", {600, 60}, {0, 500}, 32)
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(kTextTitle);
    // Eleven rows of 76 and ten gaps of 6 take 836 + 60 = 896, which just fits the height of 900.
    // A twelfth row or a wider gap would run over the button below.
    auto* items = tp::Rect(box, "Items", {600, 900}, {0, 20});
    auto* layout = items->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(6);
    // The layout only places the rows; they keep the 600 by 76 that ItemTemplate gives them.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    engine::resources::Instantiate(UICom_Mine_RankingReward_Item::kTemplatePath, items->gameObject());
    SceneObject* close = tp::TextButton(box, "BtnCancel", {0, -480}, {220, 70});
    close->Find("Text")->AddComponent<UICom_TextSupporter>(kTextOk);
    root.AddComponent<UIPanel_Mine_RankingReward>();
}

// The comma operator runs both registrations while the constant is being initialised, so nobody
// has to call them; the closing true only gives the constant a value.
const bool kRegistered =
    (engine::resources::RegisterTemplate(UICom_Mine_RankingReward_Item::kTemplatePath, ItemTemplate),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mine_RankingReward),
                                         Template),
     true);

std::string Short(int64_t v) {
    return BigIntegerUtils::ConvertToUserAssetString(v);
}

}  // namespace

void UICom_Mine_RankingReward_Item::Awake() {
    _textTitle = tp::FindComponent<engine::Text>(gameObject(), "Title");
    _textReward_Gem = tp::FindComponent<engine::Text>(gameObject(), "Reward_Gem");
    _textReward_Honor = tp::FindComponent<engine::Text>(gameObject(), "Reward_Honor");
}

void UIPanel_Mine_RankingReward::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mine_RankingReward;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtItemParent = engine::RectTransform::Of(root->Find("Container/Items"));
    // The template's row is the first pooled one.
    if (auto* parent = _rtItemParent.Get(); parent && parent->gameObject()->childCount() > 0)
        if (auto* source = parent->gameObject()->GetChild(0)->GetComponent<UICom_Mine_RankingReward_Item>()) {
            _items.emplace_back(source);
            source->gameObject()->SetActive(false);
        }
    tp::BindClick(root->Find("Container/BtnCancel"), [this] { OnBtnCancel(true); });
}

// Without the parent a null is passed on; Show stops filling at the first null row.
UICom_Mine_RankingReward_Item* UIPanel_Mine_RankingReward::TakeItem() {
    auto* parent = _rtItemParent.Get();
    return TakePooledRow(_items, parent ? parent->gameObject() : nullptr, true);
}

bool UIPanel_Mine_RankingReward::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Rows from an earlier opening are hidden first, so that one which the loop below doesn't
    // reach can't stay on screen with old values.
    for (auto& ref : _items)
        if (auto* item = ref.Get()) item->gameObject()->SetActive(false);
    // Tier d takes the text kTextTierFirst + d, so the tier names need consecutive text keys in
    // the same order as TierGem and TierHonor.
    for (int32_t d = 0; d < UICom_MineRanking::kTierCount; ++d) {
        UICom_Mine_RankingReward_Item* item = TakeItem();
        if (!item) break;
        if (auto* t = item->_textTitle.Get())
            t->SetText(TableManager::GetString(UICom_MineRanking::kTextTierFirst + d));
        if (auto* t = item->_textReward_Gem.Get()) t->SetText(Short(UICom_MineRanking::TierGem(d)));
        if (auto* t = item->_textReward_Honor.Get()) t->SetText(Short(UICom_MineRanking::TierHonor(d)));
    }
    return true;
}

bool UIPanel_Mine_RankingReward::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

void UIPanel_Mine_RankingReward::OnBtnCancel(bool isSound) {
    if (isSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}
