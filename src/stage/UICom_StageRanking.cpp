/*
 * Builds the ranking tab and keeps it up to date. Template lays out the object tree and Awake
 * finds the parts in it by name. Refresh fills the rows and the player's own rank from the ranking
 * held in GameData, then resets the remembered time and button state. Update runs UpdateRemainTime
 * each frame, which compares the flags and the time left with that remembered state and touches
 * the widgets on a change. A tap on the take button sends the claim, and its answer opens the
 * result popup and broadcasts the event.
 */
#include "stage/UICom_StageRanking.h"

#include "ui/PooledRows.h"

#include <cmath>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "stage/StageRanking.h"
#include "stage/UICom_Popup_StageRankingReward_Result.h"
#include "stage/UICom_StageRanking_Item.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextMyRank = 99101409;
constexpr int32_t kTextRemain = 99101410;
constexpr int32_t kTextNoRanking = 99101956;
constexpr int32_t kTextCounting = 99101957;
constexpr int32_t kTextRewardInfo = 99109700;
constexpr int32_t kTextTake = 99101407;
constexpr float kPulseScale = 1.3f;
constexpr float kPulseSeconds = 0.25f;
constexpr float kPulseDelay = 1.0f;

using template_parts::AtTop;

// The names given here are the paths Awake looks up, so a rename has to be made in both places.
// The component is added last, after the children it binds.
void Template(SceneObject& root) {
    auto* rt = engine::RectTransform::Ensure(&root);
    rt->SetSizeDelta({640, 2200});
    AtTop(tp::Label(&root, "MyRank", {600, 44}, {}, 28), {0, -30});
    AtTop(tp::Picture(&root, "GemIcon", {"Atlas/UI", "Goods_Gem"}, {40, 40}), {-200, -84});
    AtTop(tp::Label(&root, "Reward_Gem", {140, 40}, {}, 26), {-110, -84});
    AtTop(tp::Picture(&root, "HonorIcon", {"Atlas/UI", "Goods_Honor"}, {40, 40}), {40, -84});
    AtTop(tp::Label(&root, "Reward_Honor", {140, 40}, {}, 26), {130, -84});
    AtTop(tp::Label(&root, "RemainTimeOfToday", {600, 40}, {}, 24), {0, -136});
    SceneObject* take = AtTop(tp::TextButton(&root, "BtnTakeReward", {}, {240, 80}), {-130, -210});
    take->Find("Text")->AddComponent<UICom_TextSupporter>(kTextTake);
    // The mark lies over the button, so it must not catch the taps meant for it.
    tp::Picture(take, "New", {1, 0.25f, 0.2f, 1}, {28, 28}, {110, 32})->SetRaycastTarget(false);
    auto* disabled = tp::Picture(&root, "BtnTakeReward_Disabled", {0.4f, 0.4f, 0.4f, 1}, {240, 80});
    AtTop(disabled, {-130, -210});
    SceneObject* info = AtTop(tp::TextButton(&root, "BtnRewardInfo", {}, {240, 80}), {150, -210});
    info->Find("Text")->AddComponent<UICom_TextSupporter>(kTextRewardInfo);
    AtTop(tp::Label(&root, "Notice", {600, 60}, {}, 26), {0, -330})
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(kTextNoRanking);

    auto* items = tp::Rect(&root, "Items", {640, 1900});
    // Anchor and pivot at the top centre make the list grow downwards from y -270. With its height
    // of 1900 it ends at 2170, inside the root's 2200.
    items->SetAnchors({0.5f, 1}, {0.5f, 1});
    items->SetPivot({0.5f, 1});
    items->SetAnchoredPosition({0, -270});
    auto* layout = items->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(6);
    // Rows keep the size their own template sets. At a height of 84 and a spacing of 6 they repeat
    // every 90 units, so 21 rows (1884) fit the height of 1900.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // The row every copy is made from, kept out of the list.
    if (SceneObject* source = engine::resources::Instantiate(UICom_StageRanking_Item::kTemplatePath, &root)) {
        // Awake finds the row under this name.
        source->SetName("ItemSource");
        source->SetActive(false);
    }
    root.AddComponent<UICom_StageRanking>();
}

// The registration runs as a side effect of initialising this constant, before anything can ask
// for the path.
const bool kRegistered = engine::resources::RegisterTemplate(UICom_StageRanking::kTemplatePath, Template);

}  // namespace

void UICom_StageRanking::Awake() {
    SceneObject* root = gameObject();
    _gameData = &GameData::Instance();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _itemsParent = engine::RectTransform::Of(root->Find("Items"));
    _itemSource = tp::FindComponent<UICom_StageRanking_Item>(root, "ItemSource");
    _textMyRank = text("MyRank");
    _textReward_Gem = text("Reward_Gem");
    _textReward_Honor = text("Reward_Honor");
    _textRemainTimeOfToday = text("RemainTimeOfToday");
    _gbjBtnTakeReward = root->Find("BtnTakeReward");
    _gbjBtnTakeReward_Disabled = root->Find("BtnTakeReward_Disabled");
    _rtbtnTakeReward_New = engine::RectTransform::Of(root->Find("BtnTakeReward/New"));
    _gbjNotice = root->Find("Notice");
    tp::BindClick(_gbjBtnTakeReward.Get(), [this] { OnBtnTakeReward(); });
    tp::BindClick(root->Find("BtnRewardInfo"), [this] { OnBtnRewardInfo(); });
}

// The popup starts hidden until a claim is answered. Null is accepted; a claim then simply opens
// no popup.
void UICom_StageRanking::SetRewardResult(UICom_Popup_StageRankingReward_Result* popup) {
    _rewardResult = popup;
    if (popup) popup->gameObject()->SetActive(false);
}

UICom_StageRanking_Item* UICom_StageRanking::ActivedItem() {
    auto* parent = _itemsParent.Get();
    return TakePooledRow(_items, parent ? parent->gameObject() : nullptr, false);
}

// Used for a missing ranking, an empty one, and a ranking in which the player has no rank of 1 or
// more.
void UICom_StageRanking::SetNoRanking() {
    if (auto* t = _textMyRank.Get()) t->SetText(TableManager::GetString(kTextNoRanking));
    if (auto* t = _textReward_Gem.Get()) t->SetText("0");
    if (auto* t = _textReward_Honor.Get()) t->SetText("0");
}

// Both buttons stand at the same place, so they are switched together and one of them shows at a
// time.
void UICom_StageRanking::ShowTakeButton(bool enabled) {
    if (auto* o = _gbjBtnTakeReward.Get()) o->SetActive(enabled);
    if (auto* o = _gbjBtnTakeReward_Disabled.Get()) o->SetActive(!enabled);
}

void UICom_StageRanking::Refresh() {
    // Old rows are switched off before new ones are taken, so a shorter ranking leaves none of the
    // previous entries showing.
    for (auto& ref : _items)
        if (auto* item = ref.Get()) item->gameObject()->SetActive(false);

    const auto& ranking = _gameData->pStageRanking();
    if (!ranking) {
        SetNoRanking();
        ShowTakeButton(false);
        if (auto* o = _gbjNotice.Get()) o->SetActive(true);
        return;
    }
    // An empty ranking shows the same notice as a missing one, but goes on to the time and button
    // state below.
    if (ranking->empty()) {
        SetNoRanking();
        if (auto* o = _gbjNotice.Get()) o->SetActive(true);
    } else {
        for (const StageRankingInfo& row : *ranking)
            if (UICom_StageRanking_Item* item = ActivedItem()) item->Init(row);
        if (auto* o = _gbjNotice.Get()) o->SetActive(false);
        const int32_t rank = _gameData->pStageMyRanking();
        if (rank < 1) {
            SetNoRanking();
        } else {
            // back() needs at least one row, which the empty check above ensures.
            const float percent =
                StageRanking::TopPercent(rank, _gameData->pStageLastRanking(), ranking->back()._rank);
            // One bracket gives both amounts, so the gem and honor previews belong together.
            const int32_t bracket = StageRanking::RewardBracket(rank, percent);
            if (auto* t = _textMyRank.Get()) t->SetText(TableManager::GetString(kTextMyRank, rank, percent));
            if (auto* t = _textReward_Gem.Get())
                t->SetText(BigIntegerUtils::ConvertToUserAssetString(StageRanking::BracketGem(bracket)));
            if (auto* t = _textReward_Honor.Get())
                t->SetText(BigIntegerUtils::ConvertToUserAssetString(StageRanking::BracketHonor(bracket)));
        }
    }
    // The flag and the visible button must agree, because UpdateRemainTime switches the button on
    // a difference from the flag. The time is set to -1, which it never computes, so the call
    // below is sure to write the text.
    _isAbleToTakeReward = false;
    ShowTakeButton(false);
    _remainTimeOfToday = -1;
    if (auto* t = _textRemainTimeOfToday.Get()) t->SetText(TableManager::GetString(kTextCounting));
    UpdateRemainTime();
}

void UICom_StageRanking::Update() {
    UpdateRemainTime();
}

// Takes the closing time off the whole seconds left in the day. With 4200.7 seconds left, t is
// 4200 - 600 = 3600; with 600.9 left the result is 0, and the reward counts as closed.
void UICom_StageRanking::UpdateRemainTime() {
    const double left = std::floor(_gameData->pRemainTimeOfToday()) - kClosingSeconds;
    const int32_t t = left < 1 ? 0 : engine::num::TruncToInt32(left);
    // These values stand when t is 0: no claim, and the counting text instead of a time.
    bool canTake = false;
    bool waiting = true;
    if (t >= 1) {
        canTake = !_gameData->pIsTakenStageRankingReward();
        waiting = !_gameData->pIsRecvTakenRankingReward();
    }
    auto remainText = [t] {
        return TableManager::GetString(kTextRemain, TimeUtils::GetRemainTimeString_7(t));
    };
    // This runs every frame, but the text is built again only when the whole second changes.
    if (t != _remainTimeOfToday) {
        _remainTimeOfToday = t;
        if (auto* text = _textRemainTimeOfToday.Get())
            text->SetText(waiting ? TableManager::GetString(kTextCounting) : remainText());
    }
    // Past this point the button has just changed state, so the pulse starts once per change and
    // not on each frame.
    if (canTake == _isAbleToTakeReward) return;
    _isAbleToTakeReward = canTake;
    ShowTakeButton(canTake);
    if (canTake)
        if (auto* mark = _rtbtnTakeReward_New.Get()) {
            SceneObject* o = mark->gameObject();
            // A pulse cut off halfway would leave the mark enlarged, and the new one would return
            // to that size. Two yoyo loops take it from 1 to 1.3 and back in half a second, after
            // a delay of one second.
            tween::Kill(o);
            o->SetLocalScale({1, 1, 1});
            tween::Scale(o, kPulseScale, kPulseSeconds)
                .SetEase(tween::Ease::OutQuad)
                .SetUpdate(true)
                .SetLoops(2, tween::LoopType::Yoyo)
                .SetDelay(kPulseDelay);
        }
    // The second may not have changed together with the button, so the text is written here as
    // well.
    if (!waiting)
        if (auto* text = _textRemainTimeOfToday.Get()) text->SetText(remainText());
}

void UICom_StageRanking::OnBtnRewardInfo() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::StageRankingReward);
}

void UICom_StageRanking::OnBtnTakeReward() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    WebClient* web = WebClient::Instance();
    // One claim at a time: a second tap while the first is on its way would only be refused.
    if (!web || _isTaking) return;
    // Set before the request goes out, so the answer clears it whenever it comes.
    _isTaking = true;
    // The answer may come after the tab has gone. The Ref then tests false and nothing in the
    // handler runs.
    web->TakeStageRankingReward([self = engine::Ref<UICom_StageRanking>(this)](bool ok, int32_t lastRanking,
                                                                               int32_t myRanking, int64_t gem,
                                                                               int64_t honor) {
        if (!self) return;
        // Cleared before the result is looked at, so a failed claim can be tried again.
        self->_isTaking = false;
        if (!ok) return;
        if (auto* popup = self->_rewardResult.Get()) popup->Show(lastRanking, myRanking, gem, honor);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeStageRankingReward());
        // Hides the button without waiting for the next frame. _isAbleToTakeReward is left alone;
        // UpdateRemainTime changes it once the taken flag does.
        self->ShowTakeButton(false);
    });
}
