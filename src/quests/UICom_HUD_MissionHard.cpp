/*
 * Gates, refreshes and opens one HUD button. OnShow decides whether the button appears and
 * subscribes to the events that can change that; OnEvent shows it late or removes it, and Tick
 * polls MissionData for the effects, the progress and the mark. A press may first ask the server
 * about a coupon, and OpenWindow then runs from the press itself or from the reply.
 */
#include "quests/UICom_HUD_MissionHard.h"

#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Option_Coupon.h"
#include "ui/UIManager.h"

using EQuestType = Table_Enums::EQuestType;

namespace tp = template_parts;

namespace {

// The two refusals that still mean the account has used the code.
constexpr int32_t kCouponUsed = -100030011;
constexpr int32_t kCouponUsedBefore = -100030023;

}  // namespace

void UICom_HUD_MissionHard::Awake() {
    UICom_HUD_MissionBase::Awake();
    auto* mark = tp::Picture(gameObject(), "New", {1, 0.2f, 0.2f, 1}, {20, 20}, {40, 40});
    // The mark sits on the button, so it must not catch the presses meant for it.
    mark->SetRaycastTarget(false);
    _gbjNew = mark->gameObject();
    _gbjNew->SetActive(false);
    // An absent preference reads as 1, so the attention stays on until OpenWindow stores 0.
    _isFirstTime = engine::Preferences::GetInt(kPrefFirstMission, 1) == 1;
}

// The bound is inclusive, and a missing table row counts as not reached, which keeps the button
// hidden.
bool UICom_HUD_MissionHard::ReachedStage() const {
    const auto* gate = _101_global_value::GetItem(MissionData::kHardStageKey);
    return gate && _gameData->GetStageBest() >= gate->_value1;
}

void UICom_HUD_MissionHard::OnShow() {
    if (_missionData->pIsGraduation_Hard()) {
        _gbj->SetActive(false);
        return;
    }
    // These two are heard even while the button stays hidden, because either can be the moment
    // when both conditions become true.
    Listen({ObserverSystem::EType::OnStartStage, ObserverSystem::EType::OnTakeMissionGraduation});
    if (_missionData->pIsGraduation() && ReachedStage()) {
        Listen({ObserverSystem::EType::OnTakeMissionHardGraduation});
        _gbj->SetActive(true);
        SetEffects(false);
    } else {
        _gbj->SetActive(false);
    }
}

void UICom_HUD_MissionHard::OnHide() {
    StopListening();
}

void UICom_HUD_MissionHard::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg.As<ObserverSystem::Msg::OnStartStage>() ||
        msg.As<ObserverSystem::Msg::OnTakeMissionGraduation>()) {
        // The IsShown test also keeps later stage starts from registering the graduation listener
        // again.
        if (!IsShown() && _missionData->pIsGraduation() && ReachedStage()) {
            // Shown later than the HUD: it hears the hard graduation from now on too.
            Listen({ObserverSystem::EType::OnTakeMissionHardGraduation});
            _gbj->SetActive(true);
        }
    } else if (msg.As<ObserverSystem::Msg::OnTakeMissionHardGraduation>()) {
        _gbj->SetActive(false);
    }
}

void UICom_HUD_MissionHard::Tick() {
    ++_tickCount;
    if (!IsShown()) return;
    // Polled as well as heard, so the button goes even if the graduation event was not received.
    if (_missionData->pIsGraduation_Hard()) {
        _gbj->SetActive(false);
        return;
    }
    UpdateEffects(_missionData->GetIsAbleToTakeReward_Hard() || _missionData->GetIsAllClear_Hard() ||
                  _isFirstTime);
    int32_t progress = 0, max = 0;
    _missionData->GetProgress_Hard(progress, max);
    ShowProgress(progress, max);
    // The first-press attention lights the effects above but not this mark.
    const bool mark = _missionData->GetIsAbleToTakeReward_ForHard() || _missionData->GetIsAllClear_Hard();
    if (auto* n = _gbjNew.Get(); n && n->activeSelf() != mark) n->SetActive(mark);
}

// Static and given a Ref, because it can run from a reply that outlives the button.
void UICom_HUD_MissionHard::OpenWindow(engine::Ref<UICom_HUD_MissionHard> self) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Mission_Hard);
    // The reply may come after the HUD went: the preference is written all the same.
    if (auto* button = self.Get()) button->_isFirstTime = false;
    engine::Preferences::SetInt(kPrefFirstMission, 0);
}

void UICom_HUD_MissionHard::OnBtnMission() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    engine::Ref<UICom_HUD_MissionHard> self(this);
    const auto& byType = _missionData->pDicHardItemForType();
    // Once the coupon mission is complete there is nothing to ask the server, so the window opens
    // at once.
    if (const auto it = byType.find(EQuestType::Coupon_Use);
        it != byType.end() && it->second->pIsComplete()) {
        OpenWindow(self);
        return;
    }
    WebClient* web = WebClient::Instance();
    if (!web) {
        OpenWindow(self);
        return;
    }
    // Whatever the status, the window opens; the two codes only decide whether progress is added
    // first, so the window opens with it counted.
    web->CheckCoupon(UICom_Option_Coupon::MissionCouponCode(), false, [self](int32_t status) {
        if (status == kCouponUsed || status == kCouponUsedBefore)
            GameData::Instance().pMissionData().AddHardMissionProgress(EQuestType::Coupon_Use, 1);
        OpenWindow(self);
    });
}
