/*
 * Builds and runs the daily ranking block of the mine window from two templates, one for the block
 * and one for its rows. Refresh reads the held ranking from MineData, passes each entry to a row
 * taken through TakeItem, then clears the countdown state so that UpdateRemainTime redraws the
 * time and the take button. Update repeats that last step every frame, which lets the button
 * follow the reward flag without a new Refresh. A tap on the button sends a claim through
 * WebClient, and its reply opens the popup stored by SetRewardResult. Awake has to run before
 * Refresh, because it sets the data pointers that are then used unchecked.
 */
#include "modes/mine/UICom_MineRanking.h"

#include <cmath>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/base/World.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/mine/MineData.h"
#include "modes/mine/UICom_Popup_MineRankingReward_Result.h"
#include "net/WebClient.h"
#include "stage/StageRanking.h"
#include "stage/StageRewards.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIManager.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr int32_t kStagesPerLevelKey = 101076;
constexpr int32_t kTextTake = 99104405;
constexpr float kPulseScale = 1.3f;
constexpr float kPulseSeconds = 0.25f;
constexpr float kPulseDelay = 1.0f;
constexpr float kRowHeight = 84;
constexpr const char* kTierAtlas = "Atlas/Account";

// A key without a row reads as 0. LevelOf turns that into level 1, and the tier rewards show it as
// a reward of 0.
int64_t Global(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    return row ? row->_value1 : 0;
}

std::string Short(int64_t v) {
    return BigIntegerUtils::ConvertToUserAssetString(v);
}

// The child names are the paths UICom_MineRanking_Item::Awake looks up, so a rename here has to be
// made there too.
void ItemTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({640, kRowHeight});
    root.AddComponent<engine::Image>()->SetColor({0.2f, 0.22f, 0.28f, 1});
    tp::Picture(&root, "Tier", {1, 1, 1, 1}, {48, 48}, {-288, 0});
    tp::Label(&root, "Rank", {100, 34}, {-205, 14}, 24);
    tp::Label(&root, "RankPercent", {110, 28}, {-205, -18}, 18);
    tp::Label(&root, "Guild", {150, 28}, {-60, 18}, 18);
    tp::Label(&root, "UserLevel", {80, 30}, {-100, -16}, 20);
    tp::Label(&root, "UserName", {150, 30}, {0, -16}, 22);
    tp::Label(&root, "DamageBest", {110, 30}, {140, 0}, 22);
    tp::Label(&root, "DamageDaily", {110, 30}, {260, 0}, 22);
    root.AddComponent<UICom_MineRanking_Item>();
}

void Template(SceneObject& root) {
    auto* rt = engine::RectTransform::Ensure(&root);
    rt->SetSizeDelta({640, 300});
    tp::AtTop(tp::Label(&root, "MyRank", {600, 44}, {}, 28), {0, -30});
    tp::AtTop(tp::Picture(&root, "GemIcon", {"Atlas/UI", "Goods_Gem"}, {40, 40}), {-200, -84});
    tp::AtTop(tp::Label(&root, "Reward_Gem", {140, 40}, {}, 26), {-110, -84});
    tp::AtTop(tp::Picture(&root, "HonorIcon", {"Atlas/UI", "Goods_Honor"}, {40, 40}), {40, -84});
    tp::AtTop(tp::Label(&root, "Reward_Honor", {140, 40}, {}, 26), {130, -84});
    tp::AtTop(tp::Label(&root, "RemainTimeOfToday", {600, 40}, {}, 24), {0, -136});
    SceneObject* take = tp::AtTop(tp::TextButton(&root, "BtnTakeReward", {}, {240, 80}), {-130, -210});
    take->Find("Text")->AddComponent<UICom_TextSupporter>(kTextTake);
    // The mark overlaps the button's upper right corner. It takes no raycasts, so a tap on it
    // still reaches the button beneath.
    tp::Picture(take, "New", {1, 0.25f, 0.2f, 1}, {28, 28}, {110, 32})->SetRaycastTarget(false);
    // Same size and place as BtnTakeReward. ShowTakeButton keeps one of the two active, and no
    // click is bound to this one.
    auto* disabled = tp::Picture(&root, "BtnTakeReward_Disabled", {0.4f, 0.4f, 0.4f, 1}, {240, 80});
    tp::AtTop(disabled, {-130, -210});
    tp::Label(disabled->gameObject(), "Text", {230, 70}, {}, 26)
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(kTextTake);
    SceneObject* info = tp::AtTop(tp::TextButton(&root, "BtnRewardInfo", {}, {80, 80}), {70, -210});
    tp::SetButtonText(info, "?");
    // Lies in the area where the rows begin, which works because Refresh shows it only while there
    // are no rows.
    tp::AtTop(tp::Label(&root, "Notice", {600, 60}, {}, 26), {0, -330})
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(UICom_MineRanking::kTextNoRanking);

    auto* items = tp::Rect(&root, "Items", {640, 0});
    items->SetAnchors({0.5f, 1}, {0.5f, 1});
    // With the pivot on the top edge, the list grows downwards as the fitter changes its height,
    // and the first row stays just below the buttons.
    items->SetPivot({0.5f, 1});
    items->SetAnchoredPosition({0, -270});
    auto* layout = items->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(6);
    // The layout only positions the rows; their size stays the one ItemTemplate sets.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    items->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    root.AddComponent<UICom_MineRanking>();
}

// The comma expression exists for its side effects: both templates are registered during static
// initialisation, and the constant merely holds the final true.
const bool kRegistered =
    (engine::resources::RegisterTemplate(UICom_MineRanking_Item::kTemplatePath, ItemTemplate),
     engine::resources::RegisterTemplate(UICom_MineRanking::kTemplatePath, Template), true);

}  // namespace

// --- row

MineData* UICom_MineRanking_Item::_mineData = nullptr;

void UICom_MineRanking_Item::Awake() {
    SceneObject* root = gameObject();
    // The mine data goes with the world; the rows forget it with it.
    engine::world::RegisterReset("UICom_MineRanking_Item", [] { _mineData = nullptr; });
    // One pointer shared by all rows, set again by each row's Awake to the same object. Init
    // checks it for null because the world reset clears it.
    _mineData = &GameData::Instance().pMineData();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _textRank = text("Rank");
    _textRankPercent = text("RankPercent");
    _textGuild = text("Guild");
    _textUserLevel = text("UserLevel");
    _textUserName = text("UserName");
    _textDamageBest = text("DamageBest");
    _textDamageDaily = text("DamageDaily");
    _imgTier = tp::FindComponent<engine::Image>(root, "Tier");
    _rankColors = {engine::Color{0.75f, 0.75f, 0.75f, 1}, engine::Color{1, 0.84f, 0.3f, 1},
                   engine::Color{1, 1, 1, 1}};
    // Loads StageTier_0 to StageTier_5 once per row, so that Init only has to swap sprites.
    for (int32_t tier = 0; tier < kTierCount; ++tier)
        _tierIcons[static_cast<size_t>(tier)] =
            tp::LoadSprite({kTierAtlas, "StageTier_" + std::to_string(tier)});
}

int32_t UICom_MineRanking_Item::LevelOf(int32_t stageBest) {
    // Integer division: with 10 stages per level, stage 9 gives 9 / 10 + 1 = 1, stage 10 gives 2
    // and stage 25 gives 3. The guard below also keeps a missing table value from dividing by
    // zero.
    const int64_t perLevel = Global(kStagesPerLevelKey);
    if (perLevel <= 0 || stageBest <= 0) return 1;
    return static_cast<int32_t>(static_cast<int64_t>(stageBest) / perLevel + 1);
}

void UICom_MineRanking_Item::Init(const MineRankingInfo& info) {
    const int32_t tier = StageRanking::StageTier(info._stageBest);
    // Rows are reused between refreshes, so the sprite is set only when the tier changes. The
    // first Init always differs from the initial -1 unless the tier itself is -1. A tier outside 0
    // to 5 is remembered, but the previous sprite stays.
    if (tier != _stageTier) {
        _stageTier = tier;
        if (auto* image = _imgTier.Get(); image && tier >= 0 && tier < kTierCount)
            image->SetSprite(_tierIcons[static_cast<size_t>(tier)]);
    }
    if (auto* t = _textRank.Get()) {
        t->SetText(TableManager::GetString(kTextRank, info._rank));
        // Rank 0 takes the grey at index 0, ranks 1 to 4 the gold at index 1, and rank 5 onwards
        // the white at index 2.
        const size_t color = info._rank == 0 ? 0 : info._rank <= 4 ? 1 : 2;
        t->SetColor(_rankColors[color]);
    }
    // The last rank is the divisor, so the percentage stays 0 while it is below 1. Rank 3 with a
    // last rank of 200 gives 3 / 200 * 100 = 1.5 before RoundRate.
    const int32_t last = _mineData ? _mineData->pLastRanking() : 0;
    float percent = 0;
    if (last >= 1)
        percent =
            stage_rewards::RoundRate(static_cast<float>(info._rank) / static_cast<float>(last) * 100.0f);
    if (auto* t = _textRankPercent.Get()) t->SetText(TableManager::GetString(kTextPercent, percent));
    if (auto* t = _textGuild.Get()) t->SetText(info._guildName);
    if (auto* t = _textUserLevel.Get()) {
        auto level = engine::text::Format("Lv.{0}", LevelOf(info._stageBest));
        t->SetText(level ? *level : std::string());
    }
    if (auto* t = _textUserName.Get()) t->SetText(info._userName);
    if (auto* t = _textDamageBest.Get()) t->SetText(Short(info._damageBest));
    if (auto* t = _textDamageDaily.Get()) t->SetText(Short(info._damageDaily));
}

// --- list

float UICom_MineRanking::MyPercent(const MineData& mine) {
    // The rank of the last held row is passed along as well, or 0 for an empty ranking. The row
    // order in MineData therefore matters here.
    const auto& rows = mine.pRankingInfos();
    return StageRanking::TopPercent(mine.pMyRanking(), mine.pLastRanking(),
                                    rows.empty() ? 0 : rows.back()._rank);
}

// Both the rank and the percentile go into the choice of bracket. The result is an index for
// TierGem and TierHonor, which accept -1 and answer 0.
int32_t UICom_MineRanking::MyTier(const MineData& mine) {
    return StageRanking::RewardBracket(mine.pMyRanking(), MyPercent(mine));
}

int64_t UICom_MineRanking::TierGem(int32_t tier) {
    // kTierCount is this class's 11, not the row's 6. The gem keys run from 101465 to 101475 and
    // the honor keys start at 101476, so without the upper bound tier 11 would read the first
    // honor value as gems.
    return tier < 0 || tier >= kTierCount ? 0 : Global(kGemKeyFirst + tier);
}

int64_t UICom_MineRanking::TierHonor(int32_t tier) {
    return tier < 0 || tier >= kTierCount ? 0 : Global(kHonorKeyFirst + tier);
}

void UICom_MineRanking::Awake() {
    SceneObject* root = gameObject();
    _gameData = &GameData::Instance();
    _mineData = &_gameData->pMineData();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _itemsParent = engine::RectTransform::Of(root->Find("Items"));
    _textMyRank = text("MyRank");
    _textReward_Gem = text("Reward_Gem");
    _textReward_Honor = text("Reward_Honor");
    _textRemainTimeOfToday = text("RemainTimeOfToday");
    _gbjBtnTakeReward = root->Find("BtnTakeReward");
    _gbjBtnTakeReward_Disabled = root->Find("BtnTakeReward_Disabled");
    _rtBtnTakeReward_New = engine::RectTransform::Of(root->Find("BtnTakeReward/New"));
    _gbjNotice = root->Find("Notice");
    tp::BindClick(_gbjBtnTakeReward.Get(), [this] { OnBtnTakeReward(); });
    tp::BindClick(root->Find("BtnRewardInfo"), [this] { OnBtnRewardInfo(); });
}

// The popup is hidden as soon as it is handed over and stays so until a successful claim shows it.
// Null is accepted and leaves claims without a popup.
void UICom_MineRanking::SetRewardResult(UICom_Popup_MineRankingReward_Result* popup) {
    _rewardResult = popup;
    if (popup) popup->gameObject()->SetActive(false);
}

UICom_MineRanking_Item* UICom_MineRanking::TakeItem() {
    auto* parent = _itemsParent.Get();
    return TakePooledRow(_items, parent ? parent->gameObject() : nullptr, false);
}

// For a ranking that has not arrived: the rewards read "0" here, whereas Refresh blanks them for a
// player without a rank in a ranking that has.
void UICom_MineRanking::SetNoRanking() {
    if (auto* t = _textMyRank.Get()) t->SetText(TableManager::GetString(kTextNoRanking));
    if (auto* t = _textReward_Gem.Get()) t->SetText("0");
    if (auto* t = _textReward_Honor.Get()) t->SetText("0");
}

void UICom_MineRanking::ShowTakeButton(bool able) {
    if (auto* o = _gbjBtnTakeReward.Get()) o->SetActive(able);
    if (auto* o = _gbjBtnTakeReward_Disabled.Get()) o->SetActive(!able);
}

void UICom_MineRanking::Refresh() {
    // All rows are hidden first. Otherwise a ranking shorter than the one before, say 5 rows after
    // 20, would leave old players on screen.
    for (auto& ref : _items)
        if (auto* item = ref.Get()) item->gameObject()->SetActive(false);
    const auto& rows = _mineData->pRankingInfos();
    // None received yet, or emptied by the day change.
    const bool none = rows.empty();
    if (none) {
        SetNoRanking();
    } else {
        for (const MineRankingInfo& row : rows)
            if (UICom_MineRanking_Item* item = TakeItem()) item->Init(row);
        const int32_t rank = _mineData->pMyRanking();
        // A ranking is held but the player has no place in it, so there is no tier to look up and
        // the three texts are cleared.
        if (rank < 1) {
            for (auto* t : {_textMyRank.Get(), _textReward_Gem.Get(), _textReward_Honor.Get()})
                if (t) t->SetText("");
        } else {
            const int32_t tier = MyTier(*_mineData);
            if (auto* t = _textMyRank.Get())
                t->SetText(TableManager::GetString(kTextMyRank, rank, MyPercent(*_mineData)));
            if (auto* t = _textReward_Gem.Get()) t->SetText(Short(TierGem(tier)));
            if (auto* t = _textReward_Honor.Get()) t->SetText(Short(TierHonor(tier)));
        }
    }
    if (auto* o = _gbjNotice.Get()) o->SetActive(none);
    // Starting from "not able" with the button disabled makes UpdateRemainTime see a change if the
    // reward can be taken, so it enables the button and plays the pulse again.
    _isAbleToTakeReward = false;
    ShowTakeButton(false);
    // The computed time is never negative, so -1 forces the text to be rewritten in the call below
    // even if the second has not changed.
    _remainTimeOfToday = -1;
    if (auto* t = _textRemainTimeOfToday.Get()) t->SetText(TableManager::GetString(kTextCounting));
    UpdateRemainTime();
}

void UICom_MineRanking::Update() {
    UpdateRemainTime();
}

void UICom_MineRanking::UpdateRemainTime() {
    // Whole seconds up to the closing of the ranking day: 700.9 s left gives 700 - 600 = 100. From
    // 600 s downwards the result is 0, which stands for the closed period.
    const double left = std::floor(_gameData->pRemainTimeOfToday()) - kClosingSeconds;
    const int32_t t = left < 1 ? 0 : engine::num::TruncToInt32(left);
    bool able = false;
    bool known = false;
    // In the closed period both flags stay false, so the button is disabled and the text shows the
    // counting message whatever the reward flags say.
    if (t >= 1) {
        able = !_mineData->pIsTakenRankingReward();
        known = _gameData->pIsRecvTakenRankingReward();
    }
    // The text is rebuilt once per second, not once per frame. If the reward flag arrives in
    // between, the remaining time replaces the counting message at the next change of second.
    if (t != _remainTimeOfToday) {
        _remainTimeOfToday = t;
        if (auto* text = _textRemainTimeOfToday.Get())
            text->SetText(known ? TableManager::GetString(kTextRemain, TimeUtils::GetRemainTimeString_7(t))
                                : TableManager::GetString(kTextCounting));
    }
    // Everything below runs only on a change. Without this return the tween would be killed and
    // restarted every frame and, with its one-second delay, would never be seen.
    if (able == _isAbleToTakeReward) return;
    _isAbleToTakeReward = able;
    ShowTakeButton(able);
    if (!able) return;
    if (auto* mark = _rtBtnTakeReward_New.Get()) {
        SceneObject* o = mark->gameObject();
        // An interrupted pulse could leave the mark enlarged, so the old tween is stopped before
        // the scale is set back to 1.
        tween::Kill(o);
        o->SetLocalScale({1, 1, 1});
        // After a second's delay the mark grows to 1.3 in 0.25 s, and the second Yoyo loop brings
        // it back to 1 in the same time.
        tween::Scale(o, kPulseScale, kPulseSeconds)
            .SetEase(tween::Ease::OutQuad)
            .SetUpdate(true)
            .SetLoops(2, tween::LoopType::Yoyo)
            .SetDelay(kPulseDelay);
    }
}

void UICom_MineRanking::OnBtnRewardInfo() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Mine_RankingReward);
}

void UICom_MineRanking::OnBtnTakeReward() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    WebClient* web = WebClient::Instance();
    // One claim at a time: a second tap while the first is on its way would only be refused.
    if (!web || _isTaking) return;
    _isTaking = true;
    // The reply can arrive after the window is gone, so the callback holds a Ref and tests it
    // before touching any member.
    web->TakeMineRankingReward([self = engine::Ref<UICom_MineRanking>(this)](bool ok, int32_t lastRanking,
                                                                             int32_t myRanking, int64_t gem,
                                                                             int64_t honor) {
        if (!self) return;
        // Cleared before the result is checked, so a failed claim leaves the button usable for
        // another try.
        self->_isTaking = false;
        if (!ok) return;
        if (auto* popup = self->_rewardResult.Get()) popup->Show(lastRanking, myRanking, gem, honor);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeMineRankingReward());
        // Disables the button at once. _isAbleToTakeReward is left alone here, since
        // UpdateRemainTime updates it from the taken flag.
        self->ShowTakeButton(false);
    });
}
