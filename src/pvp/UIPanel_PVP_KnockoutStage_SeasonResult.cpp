/*
 * Turns a final rank and the number of entrants into a percentage and a reward tier, and shows
 * them in a popup. The template builds the parts, Awake finds them by the same paths, and
 * Show_Season fills them and starts the animations. Percent and RewardTier are static and touch no
 * panel state, so the tier can be worked out without a popup.
 */
#include "pvp/UIPanel_PVP_KnockoutStage_SeasonResult.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/media/Animator.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
namespace tween = engine::tween;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Short;
using league_ui::Sound;

namespace {

constexpr float kAppearSeconds = 0.5f;
// With this delay the container starts to grow after 1 second and reaches full size at 1.5.
constexpr float kContainerDelay = 1.0f;
constexpr float kSeasonClipSeconds = 1.0f;

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.7f}, {720, 1280})->rectTransform());
    auto* container = tp::Rect(&root, "Container", {600, 640});
    SceneObject* c = container->gameObject();
    tp::Picture(c, "Back", {0.14f, 0.15f, 0.22f, 1}, {600, 640})->SetRaycastTarget(false);
    auto* season = tp::Rect(c, "Season", {560, 460}, {0, 60});
    SceneObject* s = season->gameObject();
    tp::Picture(s, "Mark", {0.9f, 0.75f, 0.3f, 1}, {180, 180}, {0, 120})->SetRaycastTarget(false);
    tp::Label(s, "TextRank", {520, 44}, {0, -20}, 26);
    tp::Picture(s, "IconGem", {0.4f, 0.8f, 1, 1}, {40, 40}, {-230, -110})->SetRaycastTarget(false);
    tp::Label(s, "TextRewardGem", {200, 44}, {-110, -110}, 26);
    tp::Picture(s, "IconHonor", {0.95f, 0.6f, 0.3f, 1}, {40, 40}, {40, -110})->SetRaycastTarget(false);
    tp::Label(s, "TextRewardHonor", {200, 44}, {160, -110}, 26);
    // Show_Season plays this state by name, so it must be registered under the same constant. The
    // clip runs once and carries no events.
    s->AddComponent<engine::Animator>()->AddState(
        UIPanel_PVP_KnockoutStage_SeasonResult::kSeasonState,
        std::make_shared<engine::AnimationClip>(kSeasonClipSeconds, false,
                                                std::vector<engine::AnimationEvent>{}));
    tp::SetButtonText(tp::TextButton(c, "BtnClose", {0, -250}, {200, 70}), captions::kOk);
    root.AddComponent<UIPanel_PVP_KnockoutStage_SeasonResult>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::PVP_KnockoutStage_SeasonResult), Template);

// Ends running tweens and starts from zero scale, so a repeated call plays from the beginning. The
// object stays invisible during the delay, and unscaled time keeps it going while the game is
// paused.
void PopIn(SceneObject* o, float delay) {
    if (!o) return;
    tween::Kill(o);
    o->SetLocalScale({0, 0, 0});
    tween::Scale(o, 1.0f, kAppearSeconds).SetDelay(delay).SetEase(tween::Ease::OutBack).SetUpdate(true);
}

}  // namespace

// Without entrants the result is 100, which also avoids a division by zero. Rank 30 of 200 gives
// 15; a rank beyond the count is held at 100.
float UIPanel_PVP_KnockoutStage_SeasonResult::Percent(int32_t rank, int32_t playerCount) {
    if (playerCount <= 0) return 100.0f;
    return std::clamp(static_cast<float>(rank) / static_cast<float>(playerCount) * 100.0f, 0.0f, 100.0f);
}

// The fixed places are tested first and ignore the field size, so rank 3 of 3 is tier 1 although
// its percentage is 100. Otherwise the first bound not exceeded decides: rank 30 of 200 is 15 per
// cent, passes over 5 and 10, stops at 30 and gives tier 5.
int32_t UIPanel_PVP_KnockoutStage_SeasonResult::RewardTier(int32_t rank, int32_t playerCount) {
    if (rank == 1) return 0;
    if (rank >= 2 && rank <= 5) return 1;
    if (rank >= 6 && rank <= 20) return 2;
    const float p = Percent(rank, playerCount);
    static constexpr std::array<float, 7> kBounds{5, 10, 30, 50, 70, 80, 90};
    for (size_t k = 0; k < kBounds.size(); ++k)
        if (p <= kBounds[k]) return 3 + static_cast<int32_t>(k);
    return kTierCount - 1;
}

void UIPanel_PVP_KnockoutStage_SeasonResult::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_KnockoutStage_SeasonResult;
    _isFade = false;
    SceneObject* root = gameObject();
    SceneObject* c = root->Find("Container");
    _container = c;
    // Both references name the same object: one is used to activate it, the other to scale it.
    _season_gbj = _season_trans = c->Find("Season");
    _season_anim = tp::FindComponent<engine::Animator>(c, "Season");
    _text_rank = tp::FindComponent<engine::Text>(c, "Season/TextRank");
    _text_reward_gem = tp::FindComponent<engine::Text>(c, "Season/TextRewardGem");
    _text_reward_honor = tp::FindComponent<engine::Text>(c, "Season/TextRewardHonor");
    tp::BindClick(c->Find("BtnClose"), [this] { OnBtnCancel(true); });
}

void UIPanel_PVP_KnockoutStage_SeasonResult::Show_Season(const KnockoutStageRankLastWeek& reward) {
    PopIn(_container.Get(), kContainerDelay);
    SetActive(_season_gbj, true);
    PopIn(_season_trans.Get(), 0);
    if (auto* anim = _season_anim.Get()) anim->Play(kSeasonState, 0);
    const float p = Percent(reward.rank, reward.player_count);
    SetText(_text_rank, TableManager::GetString(kTextRank, reward.rank, p));
    // The tier is an offset into two runs of table keys: tier 5 reads 1011089 for gems and 1011100
    // for honour. The gem run ends at 1011094, directly before the first honour key, so a twelfth
    // tier would not fit without moving the keys.
    const int32_t tier = RewardTier(reward.rank, reward.player_count);
    SetText(_text_reward_gem, Short(knockout_ui::G(kGemKey + tier)));
    SetText(_text_reward_honor, Short(knockout_ui::G(kHonorKey + tier)));
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::PVP_Promote);
}

void UIPanel_PVP_KnockoutStage_SeasonResult::OnBtnCancel(bool isSound) {
    if (isSound) Sound();
    Hide(false);
}

// Closes without the click sound that the button plays, and reports the key as handled.
bool UIPanel_PVP_KnockoutStage_SeasonResult::HideByBackButton() {
    Hide(false);
    return true;
}
