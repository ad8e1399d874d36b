/*
 * Builds the account button and keeps it in step with GameData. AddTo creates the named children,
 * Awake finds them again by those names, loads the tier badges, subscribes to the events and fills
 * everything in once. After that the display changes only through events: a name change rewrites
 * one label, the others run the full UpdateInfo. A press goes through OnBtn to the server before
 * any panel opens.
 */
#include "battle/UICom_HUD_Account.h"

#include <algorithm>

#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using EType = ObserverSystem::EType;
namespace tp = template_parts;

namespace {

// Awake subscribes to each of these. OnEvent singles out the name change, so another type added
// here gets a full refresh without further code.
constexpr EType kEvents[] = {EType::OnChangeName, EType::OnStartStage, EType::OnChangeStage,
                             EType::OnAccountRewared, EType::OnTakeStageRankingReward};

}  // namespace

SceneObject* UICom_HUD_Account::AddTo(SceneObject* parent, const std::string& name, engine::Vec2 pos) {
    auto* button =
        tp::AddButton(tp::Picture(parent, name, {0.3f, 0.5f, 0.8f, 1}, {200, 96}, pos))->gameObject();
    // The parts on top of the button are no raycast targets, so that presses reach the button
    // itself.
    tp::Picture(button, "Tier", {1, 1, 1, 1}, {56, 56}, {-66, 8})->SetRaycastTarget(false);
    tp::Label(button, "Name", {130, 32}, {30, 24}, 22)->SetRaycastTarget(false);
    tp::Label(button, "Level", {130, 28}, {30, -6}, 20)->SetRaycastTarget(false);
    auto* bar = tp::Picture(button, "Exp", {0.05f, 0.05f, 0.1f, 1}, {180, 12}, {0, -36});
    bar->SetRaycastTarget(false);
    tp::FillBar(bar->gameObject(), {0.4f, 0.9f, 0.4f, 1});
    auto* mark = tp::Picture(button, "New", {1, 0.25f, 0.2f, 1}, {28, 28}, {88, 36});
    mark->SetRaycastTarget(false);
    mark->gameObject()->SetActive(false);

    // Added last, so that the children exist by the time Awake looks them up by name.
    button->AddComponent<UICom_HUD_Account>();
    return button;
}

float UICom_HUD_Account::Progress(int32_t bestStage, int32_t stagesPerLevel) {
    // Besides having nothing to show, 0 would break the modulo below and 1 would make the divisor
    // zero.
    if (stagesPerLevel < 2) return 0.0f;
    const int32_t within = std::max(bestStage, 0) % stagesPerLevel;
    // Dividing by one less than the level's stages lets the bar reach full on the last stage
    // before the next level. With 10 per level, best stage 19 gives 9/9 = 1 and stage 20 gives 0/9
    // = 0.
    return static_cast<float>(within) / static_cast<float>(stagesPerLevel - 1);
}

void UICom_HUD_Account::Awake() {
    SceneObject* root = gameObject();
    _imgTier = tp::FindComponent<engine::Image>(root, "Tier");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textLevel = tp::FindComponent<engine::Text>(root, "Level");
    _sliderExp = tp::FindComponent<engine::Slider>(root, "Exp");
    _imgNew = root->Find("New");
    _spriteTiers.clear();
    for (int32_t t = 0; t < kTierCount; ++t) {
        const std::string sprite = "HUD_Account_Tier_" + std::to_string(t);
        // Pushed in tier order, since UpdateInfo uses the tier itself as the index.
        _spriteTiers.push_back(tp::LoadSprite({"Atlas/UI", sprite}));
    }
    tp::BindClick(root, [this] { OnBtn(); });
    // The subscription lasts until OnDestroy, not just while the button is enabled.
    for (EType type : kEvents) ObserverSystem::Handler::RegListner(this, type);
    UpdateInfo();
}

void UICom_HUD_Account::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_HUD_Account::UpdateInfo() {
    const GameData& game = GameData::Instance();
    if (_textName) _textName->SetText(game.GetPlayerName());
    if (_textLevel) _textLevel->SetText("Lv. " + std::to_string(game.GetAccountLevel()));

    const auto perLevel = static_cast<int32_t>(_101_global_value::Value1(kStagesPerLevelKey));
    if (_sliderExp) _sliderExp->SetValue(Progress(game.GetStageBest(), perLevel));

    const int32_t next = game.pNextBestStageRewardID();
    const int64_t max = _101_global_value::Value1(kBestRewardMaxKey);
    // The next reward waits only if its ID is within the table's last one and the account level
    // has reached it: at level 4, reward 4 counts and reward 5 does not.
    const bool bestReward = next <= max && next <= game.GetAccountLevel();
    if (_imgNew) _imgNew->SetActive(bestReward || !game.pIsTakenStageRankingReward());

    const int32_t tier = game.GetStageTier();
    // The badge is touched only when the tier changes. _stageTier starts at -1, so the first tier
    // from 0 up gets through.
    if (tier == _stageTier) return;
    _stageTier = tier;
    // A tier outside the loaded badges leaves the current picture in place.
    if (tier < 0 || tier >= kTierCount || static_cast<size_t>(tier) >= _spriteTiers.size() || !_imgTier)
        return;
    _imgTier->SetSprite(_spriteTiers[static_cast<size_t>(tier)]);
    _imgTier->SetNativeSize();
}

void UICom_HUD_Account::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg.As<ObserverSystem::Msg::OnChangeName>()) {
        if (_textName) _textName->SetText(GameData::Instance().GetPlayerName());
        return;
    }
    UpdateInfo();
}

void UICom_HUD_Account::OnBtn() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // Nothing of this component is touched on the way back: it may be gone by then.
    client->GetStageRanking([](bool ok) {
        if (!ok) return;
        // The manager is looked up when the answer arrives, as it too may have gone since the
        // press. A failed request opens nothing.
        if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Account);
    });
}
