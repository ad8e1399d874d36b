/*
 * Builds a ranking row and fills it from a StageRankingInfo. Awake binds the texts, sets the rank
 * colours and loads the tier sprites; Init then writes an entry into them and can be called again
 * when the row is reused. The rows share one static GameData pointer, which Init needs for the
 * last rank behind the percentage.
 */
#include "stage/UICom_StageRanking_Item.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "engine/base/Format.h"
#include "engine/base/World.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/StageRanking.h"
#include "stage/StageRewards.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;

namespace tp = template_parts;

namespace {

constexpr int32_t kTextRank = 99101411;
constexpr int32_t kTextPercent = 99101412;
constexpr int32_t kStagesPerLevelKey = 101076;
constexpr const char* kTierAtlas = "Atlas/Account";

void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({640, 84});
    root.AddComponent<engine::Image>()->SetColor({0.2f, 0.22f, 0.28f, 1});
    tp::Picture(&root, "Tier", {1, 1, 1, 1}, {48, 48}, {-288, 0});
    tp::Label(&root, "Rank", {100, 34}, {-205, 14}, 24);
    tp::Label(&root, "RankPercent", {100, 28}, {-205, -18}, 18);
    tp::Label(&root, "Guild", {150, 28}, {-60, 18}, 18);
    tp::Label(&root, "UserLevel", {80, 30}, {-100, -16}, 20);
    tp::Label(&root, "UserName", {150, 30}, {0, -16}, 22);
    tp::Label(&root, "TotalSoul", {110, 30}, {140, 0}, 22);
    tp::Label(&root, "BestStage", {110, 30}, {260, 0}, 22);
    root.AddComponent<UICom_StageRanking_Item>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_StageRanking_Item::kTemplatePath, Template);

}  // namespace

// Set by the Awake of each row and cleared by the world reset; Init copes with null by showing 0
// percent.
GameData* UICom_StageRanking_Item::_gameData = nullptr;

void UICom_StageRanking_Item::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    // The account object goes with the world; the rows forget it with it.
    engine::world::RegisterReset("UICom_StageRanking_Item", [] { _gameData = nullptr; });
    _gameData = &GameData::Instance();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _textRank = text("Rank");
    _textRankPercent = text("RankPercent");
    _textGuild = text("Guild");
    _textUserLevel = text("UserLevel");
    _textUserName = text("UserName");
    _textTotalSoul = text("TotalSoul");
    _textBestStage = text("BestStage");
    _imgTier = tp::FindComponent<engine::Image>(root, "Tier");
    // The order follows RankColorIndex: grey for rank 0, gold for ranks 1 to 4, white from rank 5.
    _rankColors = {engine::Color{0.75f, 0.75f, 0.75f, 1}, engine::Color{1, 0.84f, 0.3f, 1},
                   engine::Color{1, 1, 1, 1}};
    // Loads StageTier_0 to StageTier_5, so a tier number is directly the index of its sprite.
    for (int32_t tier = 0; tier < kTierCount; ++tier)
        _tier_icons[static_cast<size_t>(tier)] =
            tp::LoadSprite({kTierAtlas, "StageTier_" + std::to_string(tier)});
}

int32_t UICom_StageRanking_Item::GetStageTier(int32_t stage_best) {
    return StageRanking::StageTier(stage_best);
}

// With 100 stages per level, stage 250 gives 250 / 100 + 1 = level 3, since the division drops the
// remainder.
int32_t UICom_StageRanking_Item::AccountLevelOf(int32_t stage) {
    // The same guard as the player's own level: no divisor leaves every account at level 1.
    const int64_t perLevel = _101_global_value::Value1(kStagesPerLevelKey);
    if (perLevel <= 0) return 1;
    return static_cast<int32_t>(static_cast<int64_t>(stage) / perLevel + 1);
}

int32_t UICom_StageRanking_Item::RankColorIndex(int32_t rank) {
    if (rank == 0) return 0;
    return rank <= 4 ? 1 : 2;
}

void UICom_StageRanking_Item::Init(const StageRankingInfo& info) {
    const int32_t tier = GetStageTier(info._bestStage);
    // A reused row keeps its sprite while the tier stays the same. _stageTier starts at -1, so the
    // first valid tier always sets one.
    if (tier != _stageTier) {
        _stageTier = tier;
        // A tier outside the six sprites leaves the picture as it is instead of reading past the
        // array.
        if (auto* image = _imgTier.Get(); image && tier >= 0 && tier < kTierCount)
            image->SetSprite(_tier_icons[static_cast<size_t>(tier)]);
    }
    if (auto* t = _textRank.Get()) {
        t->SetText(TableManager::GetString(kTextRank, info._rank));
        t->SetColor(_rankColors[static_cast<size_t>(RankColorIndex(info._rank))]);
    }
    const int32_t last = _gameData ? _gameData->pStageLastRanking() : 0;
    float percent = 0;
    // Without a last rank there is nothing to divide by, and the percentage stays 0. Rank 5 of 200
    // gives 2.5 before RoundRate.
    if (last >= 1)
        percent =
            stage_rewards::RoundRate(static_cast<float>(info._rank) / static_cast<float>(last) * 100.0f);
    if (auto* t = _textRankPercent.Get()) t->SetText(TableManager::GetString(kTextPercent, percent));
    if (auto* t = _textGuild.Get()) t->SetText(info._guildName);
    if (auto* t = _textUserLevel.Get()) {
        auto level = engine::text::Format("Lv.{0}", AccountLevelOf(info._bestStage));
        // Format may yield no text; the label is then emptied, so a reused row does not keep the
        // previous entry's level.
        t->SetText(level ? *level : std::string());
    }
    if (auto* t = _textUserName.Get()) t->SetText(info._userName);
    if (auto* t = _textTotalSoul.Get())
        t->SetText(BigIntegerUtils::ConvertToUserAssetString(info._totalSoul));
    if (auto* t = _textBestStage.Get()) {
        // The pattern groups thousands: 12345 is shown as 12,345, and 0 as 0.
        auto stage = engine::text::Format("{0:#,##0}", info._bestStage);
        t->SetText(stage ? *stage : std::string());
    }
}
