/*
 * Lists the rewards of each stage with their gem and honor amounts, under a line telling how long
 * the season still runs. Build makes the rows while the tab is hidden, and Awake gathers them by
 * index. The first OnEnable fills them from the tables; the remaining time is written anew each
 * time the tab is enabled.
 */
#include "pvp/UICom_PVP_KnockoutStage_Reward.h"

#include <cmath>
#include <string>

#include "core/TimeUtils.h"
#include "engine/base/Num.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/UIPanel_PVP_KnockoutStage_SeasonResult.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetText;
using SeasonResult = UIPanel_PVP_KnockoutStage_SeasonResult;

void UICom_PVP_KnockoutStage_RewardItem::Awake() {
    SceneObject* root = gameObject();
    _text_stage = tp::FindComponent<engine::Text>(root, "Stage");
    _text_reward_gem = tp::FindComponent<engine::Text>(root, "Gem");
    _text_reward_point = tp::FindComponent<engine::Text>(root, "Honor");
}

// Rows step down by 58 units for a height of 52, which leaves a gap of 6: row 0 sits at 315, row 2
// at 199. Each component is added after the children its Awake searches for, the tab's own last of
// all.
void UICom_PVP_KnockoutStage_Reward::Build(SceneObject* tab) {
    if (!tab) return;
    tab->SetActive(false);
    tp::Label(tab, "TextSeasonFinish", {600, 36}, {0, 365}, 22);
    for (int32_t i = 0; i < kRowCount; ++i) {
        auto* row =
            tp::Rect(tab, "Reward" + std::to_string(i), {640, 52}, {0, 315 - 58.0f * static_cast<float>(i)});
        SceneObject* r = row->gameObject();
        tp::Picture(r, "Back", {0.18f, 0.2f, 0.26f, 1}, {640, 52})->SetRaycastTarget(false);
        tp::Label(r, "Stage", {300, 40}, {-160, 0}, 20);
        tp::Picture(r, "IconGem", {0.4f, 0.8f, 1, 1}, {28, 28}, {30, 0})->SetRaycastTarget(false);
        tp::Label(r, "Gem", {110, 40}, {105, 0}, 20);
        tp::Picture(r, "IconHonor", {0.95f, 0.6f, 0.3f, 1}, {28, 28}, {180, 0})->SetRaycastTarget(false);
        tp::Label(r, "Honor", {110, 40}, {255, 0}, 20);
        r->AddComponent<UICom_PVP_KnockoutStage_RewardItem>();
    }
    tab->AddComponent<UICom_PVP_KnockoutStage_Reward>();
}

void UICom_PVP_KnockoutStage_Reward::Awake() {
    SceneObject* root = gameObject();
    _text_season_finish = tp::FindComponent<engine::Text>(root, "TextSeasonFinish");
    for (int32_t i = 0; i < kRowCount; ++i)
        _reward_items[static_cast<size_t>(i)] =
            tp::FindComponent<UICom_PVP_KnockoutStage_RewardItem>(root, "Reward" + std::to_string(i));
    SetText(_text_season_finish, "");
}

// The rows are filled once, since their texts come from tables. Row i reads the caption, gem and
// honor keys at offset i, so the three key ranges must be consecutive and in the same stage order.
// The flag is set before the loop, so a row missing on the first pass is not tried again.
void UICom_PVP_KnockoutStage_Reward::OnEnable() {
    if (!_isSetUp) {
        _isSetUp = true;
        for (int32_t i = 0; i < kRowCount; ++i) {
            auto* row = _reward_items[static_cast<size_t>(i)].Get();
            if (!row) continue;
            SetText(row->_text_stage, TableManager::GetString(kTextCaption + i));
            SetText(row->_text_reward_gem,
                    knockout_ui::Fmt("{0:N0}", knockout_ui::G(SeasonResult::kGemKey + i)));
            SetText(row->_text_reward_point,
                    knockout_ui::Fmt("{0:N0}", knockout_ui::G(SeasonResult::kHonorKey + i)));
        }
    }
    UpdateSeasonRemains();
}

void UICom_PVP_KnockoutStage_Reward::UpdateSeasonRemains() {
    const double week = GameData::Instance().pRemainTimeOfWeek();
    // The fraction is dropped, not rounded: 3599.9 seconds count as 3599. The text is a snapshot
    // that stands until the next call.
    const int64_t seconds = engine::num::TruncToInt64(std::trunc(week));
    SetText(_text_season_finish,
            TableManager::GetString(kTextSeasonFinish, TimeUtils::GetRemainTimeString_11(seconds)));
}
