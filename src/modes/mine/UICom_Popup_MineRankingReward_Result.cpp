/*
 * Builds and fills the popup that tells the player what a mine ranking paid. Template lays out the
 * widgets and adds the component, whose Awake finds the texts again by path and binds the close
 * button. Show then turns the object on and writes its four texts, and OnBtnClose turns it off, so
 * one instance serves repeated openings.
 */
#include "modes/mine/UICom_Popup_MineRankingReward_Result.h"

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

constexpr int32_t kTextOk = 99101407;

// The child names set here are the paths Awake searches, so a renamed child needs the same change
// there.
void Template(SceneObject& root) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* box = tp::Picture(&root, "Box", {0.15f, 0.15f, 0.2f, 1}, {600, 460})->gameObject();
    tp::Picture(box, "HonorIcon_Held", {"Atlas/UI", "Goods_Honor"}, {40, 40}, {-150, 170});
    tp::Label(box, "HonorPoint", {240, 40}, {0, 170}, 26);
    tp::Label(box, "Rank", {540, 50}, {0, 90}, 28);
    tp::Picture(box, "GemIcon", {"Atlas/UI", "Goods_Gem"}, {48, 48}, {-100, 10});
    tp::Label(box, "RewardGem", {200, 44}, {40, 10}, 28);
    tp::Picture(box, "HonorIcon", {"Atlas/UI", "Goods_Honor"}, {48, 48}, {-100, -60});
    tp::Label(box, "RewardHonor", {200, 44}, {40, -60}, 28);
    SceneObject* close = tp::TextButton(box, "BtnClose", {0, -160}, {220, 84});
    close->Find("Text")->AddComponent<UICom_TextSupporter>(kTextOk);
    // Added once the children exist, because its Awake looks them up.
    root.AddComponent<UICom_Popup_MineRankingReward_Result>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Popup_MineRankingReward_Result::kTemplatePath, Template);

std::string Short(int64_t v) {
    return BigIntegerUtils::ConvertToUserAssetString(v);
}

}  // namespace

void UICom_Popup_MineRankingReward_Result::Awake() {
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _textHonorPoint = text("Box/HonorPoint");
    _textRank = text("Box/Rank");
    _textRewardGem = text("Box/RewardGem");
    _textRewardHonor = text("Box/RewardHonor");
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });
}

// The rank and the rewards come from the caller, while the honor points are read from GameData at
// the moment of the call.
void UICom_Popup_MineRankingReward_Result::Show(int32_t lastRanking, int32_t myRanking, int64_t rewardGem,
                                                int64_t rewardHonor) {
    gameObject()->SetActive(true);
    if (auto* t = _textHonorPoint.Get()) t->SetText(Short(GameData::Instance().GetHonorPoint()));
    // Rank 5 of 200 gives 5 / 200 * 100 = 2.5 percent. A last rank of 0 would divide by zero, so
    // anything below 1 shows 100.
    const float percent =
        lastRanking < 1 ? 100.0f : static_cast<float>(myRanking) / static_cast<float>(lastRanking) * 100.0f;
    if (auto* t = _textRank.Get()) t->SetText(TableManager::GetString(kTextRank, myRanking, percent));
    if (auto* t = _textRewardGem.Get()) t->SetText(Short(rewardGem));
    if (auto* t = _textRewardHonor.Get()) t->SetText(Short(rewardHonor));
}

void UICom_Popup_MineRankingReward_Result::OnBtnClose() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    gameObject()->SetActive(false);
}
