/*
 * Builds the mission button's effects, progress text and bar, and keeps them in step with the
 * mission data. The base class holds the drawing, the panel check and the listener handling;
 * UICom_HUD_Mission decides when the button is visible and what it shows. Events switch visibility
 * at once, while Tick polls graduation, waiting rewards and the current class's progress. OnShow
 * registers the listeners, and both OnHide and OnDestroy drop them.
 */
#include "quests/UICom_HUD_Mission.h"

#include <string>

#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "quests/UIPanel_Mission.h"
#include "state/GameData.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using EQuestType = Table_Enums::EQuestType;

namespace tp = template_parts;

namespace {

// While one of these panels is open the effects are not switched on; effects already on stay on.
constexpr EUIPanelType kBlockingPanels[] = {EUIPanelType::WorldMap, EUIPanelType::WeaponNewItem,
                                            EUIPanelType::Attendance, EUIPanelType::OfflinePlay,
                                            EUIPanelType::WeaponReinforce_Result};

}  // namespace

// --- both buttons

void UICom_HUD_MissionBase::Awake() {
    _gbj = gameObject();
    _gameData = &GameData::Instance();
    _contentsLockData = &_gameData->pContentsLockData();
    _missionData = &_gameData->pMissionData();
    SceneObject* root = gameObject();
    // The effects sit around the icon and take no touches; the progress lies on a dark strip
    // across the icon's foot, inside the icon's place, so it never covers the icon below.
    const engine::Vec2 spots[3] = {{-34, 34}, {34, 34}, {0, -30}};
    for (size_t i = 0; i < 3; ++i) {
        auto* fx =
            tp::Picture(root, "Effect" + std::to_string(i + 1), {1, 0.9f, 0.4f, 0.6f}, {24, 24}, spots[i]);
        fx->SetRaycastTarget(false);
        _gbjBtnMissionEffects[i] = fx->gameObject();
    }
    tp::Picture(root, "ProgressBack", {0, 0, 0, 0.75f}, {84, 30}, {0, -27})->SetRaycastTarget(false);
    auto* bar = tp::Picture(root, "Bar", {0.1f, 0.1f, 0.1f, 1}, {80, 6}, {0, -38});
    bar->SetRaycastTarget(false);
    _sliderBtnMissionProgress = tp::FillBar(bar->gameObject(), {0.3f, 0.8f, 0.3f, 1});
    _textBtnMissionProgress = tp::Label(root, "Progress", {84, 22}, {0, -24}, 18);
    _textBtnMissionProgress->SetRaycastTarget(false);
    // Runs once the effects exist, so the button starts without them until a tick finds something
    // waiting.
    SetEffects(false);
    tp::BindClick(root, [this] { OnBtnMission(); });
}

void UICom_HUD_MissionBase::OnDestroy() {
    StopListening();
}

bool UICom_HUD_MissionBase::pIsEffectOn() const {
    // The first effect stands for all three, since SetEffects switches them together.
    auto* fx = _gbjBtnMissionEffects[0].Get();
    return fx && fx->activeSelf();
}

void UICom_HUD_MissionBase::SetEffects(bool on) {
    for (auto& fx : _gbjBtnMissionEffects)
        if (auto* o = fx.Get()) o->SetActive(on);
}

// Acts only on a change, so it can be called every tick.
void UICom_HUD_MissionBase::UpdateEffects(bool waiting) {
    const bool on = pIsEffectOn();
    if (on && !waiting) {
        SetEffects(false);
    } else if (!on && waiting) {
        UIManager* ui = UIManager::Instance();
        for (EUIPanelType p : kBlockingPanels)
            if (ui && ui->IsShowPanel(p)) return;
        SetEffects(true);
    }
}

void UICom_HUD_MissionBase::ShowProgress(int32_t progress, int32_t max) {
    // Called on each visible tick, so the text and bar are rebuilt only when the progress differs
    // from the last one shown.
    if (progress == _missionProgress) return;
    _missionProgress = progress;
    if (auto* t = _textBtnMissionProgress.Get())
        t->SetText(std::to_string(progress) + " / " + std::to_string(max));
    if (auto* s = _sliderBtnMissionProgress.Get()) s->SetValue(mission_ui::Share(progress, max));
}

void UICom_HUD_MissionBase::Listen(std::initializer_list<ObserverSystem::EType> types) {
    for (auto type : types) ObserverSystem::Handler::RegListner(this, type);
    _isListening = true;
}

void UICom_HUD_MissionBase::StopListening() {
    ObserverSystem::Handler::RemoveListner(this);
    _isListening = false;
}

bool UICom_HUD_MissionBase::IsShown() const {
    return _gbj && _gbj->activeSelf();
}

// --- guide button

void UICom_HUD_Mission::OnShow() {
    // Registered before the lock test, so a button hidden here because it is locked still hears
    // the unlock that shows it.
    Listen({ObserverSystem::EType::OnUnlockContents});
    if (_missionData->pIsGraduation() || _contentsLockData->IsLock(contents_lock::ELockType::_hud_mission)) {
        _gbj->SetActive(false);
        return;
    }
    Listen({ObserverSystem::EType::OnTakeMissionGraduation});
    _gbj->SetActive(true);
    SetEffects(false);
}

void UICom_HUD_Mission::OnHide() {
    StopListening();
}

void UICom_HUD_Mission::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg.As<ObserverSystem::Msg::OnTakeMissionGraduation>()) {
        _gbj->SetActive(false);
    } else if (auto* m = msg.As<ObserverSystem::Msg::OnUnlockContents>();
               m && m->_lockType == contents_lock::ELockType::_hud_mission) {
        _gbj->SetActive(true);
    }
}

void UICom_HUD_Mission::Tick() {
    ++_tickCount;
    if (!IsShown()) return;
    // Polled besides the event, because a button that was locked in OnShow never registered for
    // the graduation message. It also hides a button that an unlock showed after graduation.
    if (_missionData->pIsGraduation()) {
        _gbj->SetActive(false);
        return;
    }
    UpdateEffects(_missionData->GetIsAbleToTakeReward() || _missionData->GetIsAllClear());
    // Classes outside 1 to 4 take the nearest end, so the enum value computed below stays within
    // the four class-complete types.
    const int32_t cls = std::clamp(_missionData->pCurrentClass(), 1, 4);
    // Class 3 gives Class1_Complete + 2, which relies on the four types having consecutive values
    // in class order.
    const auto item = _missionData->GetItem(
        static_cast<EQuestType>(static_cast<int32_t>(EQuestType::Class1_Complete) + cls - 1));
    // With no item or no table row, the last progress stays on the button.
    if (item && item->_tableInfo) ShowProgress(item->_progress, item->_tableInfo->_condition);
}

void UICom_HUD_Mission::OnBtnMission() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Mission);
}
