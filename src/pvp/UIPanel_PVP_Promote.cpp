/*
 * Builds a popup with two alternative blocks, one for a season result and one for a tier
 * promotion, and fills the chosen one from the league state in GameData. Awake caches the parts by
 * their path below Container, so it has to run before either Show method. Both Show methods first
 * call Appear, which switches the blocks and starts the animation, and then write rewards and play
 * the sound. Reward amounts are computed for display only; nothing is granted here.
 */
#include "pvp/UIPanel_PVP_Promote.h"

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/PVPData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Short;
using league_ui::Sound;
using league_ui::WholeSeconds;
namespace tween = engine::tween;
using engine::SceneObject;

namespace {

constexpr float kAppearSeconds = 0.5f;
// The container stays at zero scale for this second and then grows for half a second, so it
// reaches full size 1.5 seconds after Appear.
constexpr float kContainerDelay = 1.0f;

void Template(SceneObject& root) {
    auto* dim = tp::Picture(&root, "Dim", {0, 0, 0, 0.7f}, {720, 1280});
    tp::Cover(dim->rectTransform());
    auto* container = tp::Rect(&root, "Container", {600, 760});
    SceneObject* c = container->gameObject();
    tp::Picture(c, "Back", {0.14f, 0.15f, 0.22f, 1}, {600, 760})->SetRaycastTarget(false);
    auto* promote = tp::Rect(c, "Promote", {560, 560}, {0, 60});
    SceneObject* p = promote->gameObject();
    // The three pictures lie on top of each other; Show_Advancement activates at most one. Awake
    // finds them by these same names.
    for (const char* art : {"BronzeToSilver", "SilverToGold", "GoldToMaster"})
        tp::Picture(p, art, {0.9f, 0.75f, 0.3f, 1}, {240, 240}, {0, 120})->SetRaycastTarget(false);
    tp::Label(p, "TextRewardGem", {260, 44}, {-135, -100}, 26);
    tp::Label(p, "TextRewardHonor", {260, 44}, {135, -100}, 26);
    auto* season = tp::Rect(c, "Season", {560, 560}, {0, 60});
    SceneObject* s = season->gameObject();
    tp::Picture(s, "Mark", {1, 1, 1, 1}, {200, 200}, {0, 150})->SetRaycastTarget(false);
    tp::Label(s, "TextRank", {520, 44}, {0, 0}, 26);
    // The reward labels have the same names as those in the Promote block, so they can only be
    // told apart by a path that includes the parent.
    tp::Label(s, "TextRewardGem", {260, 44}, {-135, -100}, 26);
    tp::Label(s, "TextRewardHonor", {260, 44}, {135, -100}, 26);
    tp::Label(c, "TextDesc", {540, 80}, {0, -250}, 22);
    tp::SetButtonText(tp::TextButton(c, "BtnClose", {0, -330}, {200, 70}), captions::kOk);
    root.AddComponent<UIPanel_PVP_Promote>();
}

// Initializing this constant is what registers the template, before any panel can be created from
// it.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_Promote), Template);

// Grows an object from nothing to full size, and does nothing for null. The old tween is stopped
// first so that two do not drive the same scale. Setting the scale to zero right away keeps the
// object invisible during the delay, and OutBack overshoots full size a little before settling.
void PopIn(SceneObject* o, float delay) {
    if (!o) return;
    tween::Kill(o);
    o->SetLocalScale({0, 0, 0});
    tween::Scale(o, 1.0f, kAppearSeconds).SetDelay(delay).SetEase(tween::Ease::OutBack).SetUpdate(true);
}

}  // namespace

void UIPanel_PVP_Promote::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_Promote;
    _isFade = false;
    SceneObject* root = gameObject();
    // The lookups below all start from this object, so the template must keep a child called
    // Container.
    SceneObject* c = root->Find("Container");
    _rtContainer = engine::RectTransform::Of(c);
    // Both members refer to the same object: one is used to switch the block on or off, the other
    // to animate it. The season members below work the same way.
    _promote_gbj = _promote_trans = c->Find("Promote");
    _promote_gbjBronzeToSilver = c->Find("Promote/BronzeToSilver");
    _promote_gbjSilverToGold = c->Find("Promote/SilverToGold");
    _promote_gbjGoldToMaster = c->Find("Promote/GoldToMaster");
    _promote_textReardGem = tp::FindComponent<engine::Text>(c, "Promote/TextRewardGem");
    _promote_textReardHonor = tp::FindComponent<engine::Text>(c, "Promote/TextRewardHonor");
    _season_gbj = _season_trans = _season_anim = c->Find("Season");
    _season_imgMark = tp::FindComponent<engine::Image>(c, "Season/Mark");
    _season_textRank = tp::FindComponent<engine::Text>(c, "Season/TextRank");
    _season_textReardGem = tp::FindComponent<engine::Text>(c, "Season/TextRewardGem");
    _season_textReardHonor = tp::FindComponent<engine::Text>(c, "Season/TextRewardHonor");
    _texDesc_1 = tp::FindComponent<engine::Text>(c, "TextDesc");
    // German runs long; every other language wraps.
    if (auto* t = _texDesc_1.Get())
        t->SetHorizontalOverflow(TableManager::pLanguageType() == ELanguage::German
                                     ? engine::HorizontalWrapMode::Overflow
                                     : engine::HorizontalWrapMode::Wrap);
    tp::BindClick(c->Find("BtnClose"), [this] { OnBtnCancel(true); });
}

// Sets both blocks each time, so a panel used earlier for the other occasion does not keep its old
// block. Only the block on show is animated, without delay, while the container waits.
void UIPanel_PVP_Promote::Appear(bool isSeason) {
    if (auto* rt = _rtContainer.Get()) PopIn(rt->gameObject(), kContainerDelay);
    SetActive(_promote_gbj, !isSeason);
    SetActive(_season_gbj, isSeason);
    PopIn((isSeason ? _season_trans : _promote_trans).Get(), 0);
}

void UIPanel_PVP_Promote::Show_Season() {
    Appear(true);
    const PVPData::NorInfo& nor = GameData::Instance().pPVPData().pNorInfo();
    if (auto* img = _season_imgMark.Get())
        if (auto* resources = ResourceManager::Instance())
            img->SetSprite(resources->GetSprite_PVP_TierMark(nor.pSeasonTier()));
    // Without a final ranking the percentile reads 100, as everywhere in the league.
    SetText(_season_textRank,
            TableManager::GetString(kTextSeasonRank, nor.pSeasonRankMy(),
                                    PVPData::Percentile(nor.pSeasonRankMy(), nor.pSeasonRankLast())));
    // Output parameters for the call below, which receives the same season tier, rank and last
    // rank that the mark and the rank text use.
    int64_t gem = 0, honor = 0;
    PVPData::GetNorSeasonReward(nor.pSeasonTier(), nor.pSeasonRankMy(), nor.pSeasonRankLast(), gem, honor);
    SetText(_season_textReardGem, BigIntegerUtils::ConvertToUserAssetString(gem));
    SetText(_season_textReardHonor, BigIntegerUtils::ConvertToUserAssetString(honor));
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::PVP_Promote);
}

void UIPanel_PVP_Promote::Show_Advancement() {
    Appear(false);
    // This is the tier already reached, not the one left behind: 1 shows BronzeToSilver, 2
    // SilverToGold and 3 GoldToMaster. For any other value all three pictures stay hidden.
    const int32_t tier = GameData::Instance().pPVPData().pNorInfo().pTier();
    SetActive(_promote_gbjBronzeToSilver, tier == 1);
    SetActive(_promote_gbjSilverToGold, tier == 2);
    SetActive(_promote_gbjGoldToMaster, tier == 3);
    for (const auto* art :
         {&_promote_gbjBronzeToSilver, &_promote_gbjSilverToGold, &_promote_gbjGoldToMaster})
        if (auto* o = art->Get(); o && o->activeSelf()) {
            // A punch swings around the scale it starts from. Stopping the old one and restoring
            // full scale keeps an interrupted punch from leaving the picture slightly too large or
            // small for the next.
            tween::Kill(o);
            o->SetLocalScale({1, 1, 1});
            tween::PunchScale(o, {0.15f, 0.15f, 0}, 0.6f).SetUpdate(true);
        }
    int64_t gem = 0, honor = 0;
    // Uses the reached tier as well, so the picture and the amounts belong to the same promotion.
    PVPData::GetNorPromotionReward(tier, gem, honor);
    SetText(_promote_textReardGem, BigIntegerUtils::ConvertToUserAssetString(gem));
    SetText(_promote_textReardHonor, BigIntegerUtils::ConvertToUserAssetString(honor));
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::PVP_Promote);
}

// The close button passes true; false lets a caller close the panel silently, as the back key
// does.
void UIPanel_PVP_Promote::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

bool UIPanel_PVP_Promote::HideByBackButton() {
    Hide(false);
    return true;
}
