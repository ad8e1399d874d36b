/*
 * Builds the reward panel, switches it between four tiers and keeps the season countdown current.
 * Panel creates the children by name and Awake collects them, both from kTiers and the same row
 * count, so the two stay in step. Init remembers the league type and opens the player's own tier;
 * the tab buttons lead to ChangeTier, which refills the same texts from the reward tables. The
 * countdown runs apart from the tabs, driven by Show and Update through TimeStep.
 */
#include "pvp/UIPanel_PVP_RewardInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Short;
using league_ui::Sound;
using league_ui::WholeSeconds;

namespace {

// The index is the tier number used by ChangeTier, by the tab arrays and by the captions below.
// The names are also part of the child names that Awake searches for, so they are not display
// text.
constexpr const char* kTiers[4] = {"Bronze", "Silver", "Gold", "Master"};
constexpr int32_t kTierCaptions[4] = {captions::kBronze, captions::kSilver, captions::kGoldTier,
                                      captions::kMaster};

void Panel(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {720, 1280})->rectTransform());
    tp::Picture(&root, "Back", {0.12f, 0.13f, 0.19f, 1}, {660, 1100});
    for (int32_t t = 0; t < 4; ++t) {
        // Gives -240, -80, 80 and 240, which leaves a gap of 10 between tabs 150 wide.
        const float x = -240.0f + 160.0f * static_cast<float>(t);
        tp::SetButtonText(tp::TextButton(&root, std::string("Tab") + kTiers[t], {x, 480}, {150, 70}),
                          kTierCaptions[t]);
        // Lies exactly over the tab's button. ChangeTier shows one of the two, so the chosen tier
        // has a plain picture in place of something to click.
        auto* off = tp::Picture(&root, std::string("Tab") + kTiers[t] + "_Disabled", {0.5f, 0.32f, 0.04f, 1},
                                {150, 70}, {x, 480});
        tp::Label(off->gameObject(), "Text", {140, 60}, {}, 24)->SetText(captions::Text(kTierCaptions[t]));
    }
    tp::Label(&root, "TextSeasonRemainTime", {560, 40}, {0, 410}, 24);
    auto* promote = tp::Rect(&root, "Promote", {600, 70}, {0, 340});
    tp::Label(promote->gameObject(), "TextGem", {280, 40}, {-150, 0}, 24);
    tp::Label(promote->gameObject(), "TextHonor", {280, 40}, {150, 0}, 24);
    for (int32_t i = 0; i < PVPData::kSeasonRewardRows; ++i) {
        // Rows go down in steps of 62: row 0 is at 270, row 1 at 208. The printed place is the
        // index plus one, while the object names keep the index from zero.
        const float y = 270.0f - 62.0f * static_cast<float>(i);
        tp::Label(&root, "Row" + std::to_string(i), {120, 40}, {-220, y}, 22)->SetText(std::to_string(i + 1));
        tp::Label(&root, "Gem" + std::to_string(i), {200, 40}, {-40, y}, 22);
        tp::Label(&root, "Honor" + std::to_string(i), {200, 40}, {180, y}, 22);
    }
    tp::SetButtonText(tp::TextButton(&root, "BtnClose", {0, -490}, {200, 70}), captions::kOk);
    // Added after the children, because Awake looks them up by name.
    root.AddComponent<UIPanel_PVP_RewardInfo>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_RewardInfo), Panel);

}  // namespace

void UIPanel_PVP_RewardInfo::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_RewardInfo;
    _isFade = false;
    SceneObject* root = gameObject();
    for (int32_t t = 0; t < 4; ++t) {
        _tabBtns[static_cast<size_t>(t)] = root->Find(std::string("Tab") + kTiers[t]);
        _tabBtns_Disabled[static_cast<size_t>(t)] = root->Find(std::string("Tab") + kTiers[t] + "_Disabled");
    }
    _gbjPromote = root->Find("Promote");
    _textPromoteGem = tp::FindComponent<engine::Text>(root, "Promote/TextGem");
    _textPromoteHonor = tp::FindComponent<engine::Text>(root, "Promote/TextHonor");
    _textSeasonRemianTime = tp::FindComponent<engine::Text>(root, "TextSeasonRemainTime");
    for (int32_t i = 0; i < PVPData::kSeasonRewardRows; ++i) {
        _textRewardGems[static_cast<size_t>(i)] =
            tp::FindComponent<engine::Text>(root, "Gem" + std::to_string(i));
        _textRewardHonors[static_cast<size_t>(i)] =
            tp::FindComponent<engine::Text>(root, "Honor" + std::to_string(i));
    }
    // Bound one by one since each tab has its own handler; the index must agree with the tier that
    // handler passes to ChangeTier.
    tp::BindClick(_tabBtns[0].Get(), [this] { OnBtnBronze(); });
    tp::BindClick(_tabBtns[1].Get(), [this] { OnBtnSilver(); });
    tp::BindClick(_tabBtns[2].Get(), [this] { OnBtnGold(); });
    tp::BindClick(_tabBtns[3].Get(), [this] { OnBtnMaster(); });
    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnCancel(true); });
}

bool UIPanel_PVP_RewardInfo::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Brings the countdown up to date at once instead of leaving the old text until the next
    // Update.
    TimeStep();
    return true;
}

void UIPanel_PVP_RewardInfo::Update() {
    if (IsShow()) TimeStep();
}

void UIPanel_PVP_RewardInfo::TimeStep() {
    // Rounded down to whole seconds and held at zero, so 59.9 counts as 59 and a negative
    // remainder as 0.
    const int32_t w =
        std::max(0, engine::num::TruncToInt32(std::floor(GameData::Instance().pRemainTimeOfWeek())));
    // Update comes here repeatedly, but the text is built only when the whole second changes. The
    // field starts at -1, which w can never be, so the first call always writes, even with 0
    // seconds left.
    if (w == _remainSeasonTime) return;
    _remainSeasonTime = w;
    SetText(_textSeasonRemianTime,
            TableManager::GetString(kTextSeasonTime, TimeUtils::GetRemainTimeString_11(w)));
}

void UIPanel_PVP_RewardInfo::Init(EPVPType pvpType) {
    _pvpType = pvpType;
    // Another league type is only remembered; tabs and texts stay as they were.
    if (pvpType == EPVPType::NormalLeague) ChangeTier(GameData::Instance().pPVPData().pNorInfo().pTier());
}

void UIPanel_PVP_RewardInfo::ChangeTier(int32_t tier) {
    // Also guards the tab arrays and table keys below, which are valid for tiers 0 to 3; any other
    // number leaves the panel unchanged.
    if (tier < 0 || tier > 3) return;
    for (size_t i = 0; i < 4; ++i) {
        if (auto* o = _tabBtns[i].Get()) o->SetActive(static_cast<int32_t>(i) != tier);
        if (auto* o = _tabBtns_Disabled[i].Get()) o->SetActive(static_cast<int32_t>(i) == tier);
    }
    if (_pvpType != EPVPType::NormalLeague) return;
    int64_t gem = 0, honor = 0;
    // The reward is keyed by the tier being entered, so the Silver tab (1) asks for 2, the step
    // into Gold. Master (3) has no tier above it, and its promotion line is hidden below.
    PVPData::GetNorPromotionReward(tier + 1, gem, honor);
    if (auto* o = _gbjPromote.Get()) o->SetActive(tier < 3);
    SetText(_textPromoteGem, Short(gem));
    SetText(_textPromoteHonor, Short(honor));
    // Each tier has its own block of keys, one stride after the last. For Gold (2) the block
    // starts two strides above the base; gem row 4 is then at base + 4 and honor row 4 at base +
    // kSeasonHonorOffset + 4.
    const int32_t base = PVPData::kSeasonRewardBase + PVPData::kSeasonRewardTierStride * tier;
    for (int32_t i = 0; i < PVPData::kSeasonRewardRows; ++i) {
        SetText(_textRewardGems[static_cast<size_t>(i)], Short(_101_global_value::Value1(base + i)));
        SetText(_textRewardHonors[static_cast<size_t>(i)],
                Short(_101_global_value::Value1(base + PVPData::kSeasonHonorOffset + i)));
    }
}

void UIPanel_PVP_RewardInfo::OnBtnBronze() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    ChangeTier(0);
}
void UIPanel_PVP_RewardInfo::OnBtnSilver() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    ChangeTier(1);
}
void UIPanel_PVP_RewardInfo::OnBtnGold() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    ChangeTier(2);
}
void UIPanel_PVP_RewardInfo::OnBtnMaster() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    ChangeTier(3);
}

// The flag lets code close the panel silently; the close button passes true.
void UIPanel_PVP_RewardInfo::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

bool UIPanel_PVP_RewardInfo::HideByBackButton() {
    Hide(false);
    return true;
}
