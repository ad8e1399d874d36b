/*
 * Shows the outcome of a stage ranking reward: rank and percent, gems, honor points and the
 * player's honor balance. Template builds the object tree and is registered under the popup's path
 * at start-up; Awake then finds the parts in that tree by name, and Show fills them in and lays
 * out the honor line. The popup only displays the amounts it is given and credits nothing itself.
 */
#include "stage/UICom_Popup_StageRankingReward_Result.h"

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"

using engine::SceneObject;

namespace tp = template_parts;

namespace {

constexpr int32_t kTextMyRank = 99101409;
constexpr int32_t kTextHonorTitle = 99250025;
constexpr int32_t kTextOk = 99101407;

// The object names here are the paths Awake looks up below Box, so a rename has to be made in both
// places.
void Template(SceneObject& root) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* box = tp::Picture(&root, "Box", {0.15f, 0.15f, 0.2f, 1}, {600, 520})->gameObject();
    tp::Picture(box, "HonorIcon_Held", {"Atlas/UI", "Goods_Honor"}, {40, 40}, {-150, 200});
    tp::Label(box, "HonorPoint", {240, 40}, {0, 200}, 26);
    tp::Label(box, "Rank", {540, 50}, {0, 120}, 28);
    tp::Picture(box, "GemIcon", {"Atlas/UI", "Goods_Gem"}, {48, 48}, {-100, 30});
    tp::Label(box, "RewardGem", {200, 44}, {40, 30}, 28);
    // The honor line is laid out from the width of its title when shown.
    tp::Label(box, "RewardHonorTitle", {200, 44}, {-180, -50}, 26, std::nullopt)
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(kTextHonorTitle);
    tp::Picture(box, "RewardHonorIcon", {"Atlas/UI", "Goods_Honor"}, {48, 48}, {-100, -50});
    tp::Label(box, "RewardHonor", {200, 44}, {40, -50}, 28);
    SceneObject* close = tp::TextButton(box, "BtnClose", {0, -190}, {220, 84});
    close->Find("Text")->AddComponent<UICom_TextSupporter>(kTextOk);
    // The popup component goes on last, when the children its Awake looks for are already in
    // place.
    root.AddComponent<UICom_Popup_StageRankingReward_Result>();
}

// The constant exists for its initializer, which registers the template while static objects are
// being set up, before a screen can ask for the path.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Popup_StageRankingReward_Result::kTemplatePath, Template);

}  // namespace

// Keeps both the text and the rect of the honor title, icon and amount where needed: the texts
// take the values, the rects are moved by Show.
void UICom_Popup_StageRankingReward_Result::Awake() {
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _textHonorPoint = text("Box/HonorPoint");
    _textRank = text("Box/Rank");
    _textRewardGem = text("Box/RewardGem");
    _textRewardHonorTitle = text("Box/RewardHonorTitle");
    _textRewardHonor = text("Box/RewardHonor");
    _rtRewardHonorTitle = engine::RectTransform::Of(root->Find("Box/RewardHonorTitle"));
    _rtRewardHonorIcon = engine::RectTransform::Of(root->Find("Box/RewardHonorIcon"));
    _rtRewardHonor = engine::RectTransform::Of(root->Find("Box/RewardHonor"));
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });
}

// Can be called again for a new result: each text is overwritten and the layout is measured
// afresh.
void UICom_Popup_StageRankingReward_Result::Show(int32_t lastRanking, int32_t myRanking, int64_t rewardGem,
                                                 int64_t rewardHonor) {
    gameObject()->SetActive(true);
    if (auto* t = _textHonorPoint.Get())
        t->SetText(BigIntegerUtils::ConvertToUserAssetString(GameData::Instance().GetHonorPoint()));
    // Rank 3 of 200 shows as 1.5 percent; a last ranking below 1 shows 100 and avoids the division
    // by 0.
    const float percent =
        lastRanking < 1 ? 100.0f : static_cast<float>(myRanking) / static_cast<float>(lastRanking) * 100.0f;
    if (auto* t = _textRank.Get()) t->SetText(TableManager::GetString(kTextMyRank, myRanking, percent));
    if (auto* t = _textRewardGem.Get()) t->SetText(BigIntegerUtils::ConvertToUserAssetString(rewardGem));
    if (auto* t = _textRewardHonor.Get()) t->SetText(BigIntegerUtils::ConvertToUserAssetString(rewardHonor));

    auto* title = _rtRewardHonorTitle.Get();
    auto* titleText = _textRewardHonorTitle.Get();
    // By now the values are all set, so leaving here skips only the placing of the honor line.
    if (!title || !titleText) return;
    // The title's width depends on its text, so icon and amount are placed from its right edge. A
    // title at x -180 and 100 wide has a half of 50, which puts the icon at -113 and the amount at
    // 50.
    const float half = titleText->preferredWidth() * 0.5f;
    // The title itself is never moved, so repeated calls start from the same x and the line does
    // not drift.
    const float x0 = title->anchoredPosition().x;
    if (auto* icon = _rtRewardHonorIcon.Get())
        icon->SetAnchoredPosition({x0 + half + 17, icon->anchoredPosition().y});
    if (auto* amount = _rtRewardHonor.Get())
        amount->SetAnchoredPosition({x0 + half + 180, amount->anchoredPosition().y});
}

// The popup is only switched off, not destroyed, so Show can bring the same object back.
void UICom_Popup_StageRankingReward_Result::OnBtnClose() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    gameObject()->SetActive(false);
}
