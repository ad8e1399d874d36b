/*
 * Puts the client into a low-power state after a time without touches or at the press of a button,
 * and brings it back. Update counts _remainTime down, Sleep enters the state, and OnClick leaves
 * it on a tap or when the app resumes. _isSleepMode guards both ways in, so Sleep does not run
 * twice in a row.
 */
#include "app/SleepModeManager.h"

#include "battle/CameraManager.h"
#include "core/Msg.h"
#include "engine/frame/Time.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "tutorial/TutorialData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SleepMode.h"

using ObserverSystem::EType;

void SleepModeManager::Awake() {
    _tutorialData = &GameData::Instance().pTutorialData();
    ObserverSystem::Handler::RegListner(this, EType::OnBtnLowpower);
    SetPanelsAlpha(1.0f);
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::SleepMode);
    // The handler captures this directly, so OnDestroy has to unsubscribe it before the object
    // goes.
    _appListener = engine::Application::Subscribe([this](engine::AppEvent event) {
        if (event != engine::AppEvent::Resume) return;
        if (_isSleepMode)
            OnClick();
        else
            _remainTime = _maxTime;
    });
}

void SleepModeManager::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
    engine::Application::Unsubscribe(_appListener);
}

void SleepModeManager::Update() {
    if (_isSleepMode) return;
    // Only a new touch counts: a finger resting on the screen does not keep it awake.
    if (engine::ui::EventSystem::PressedThisFrame()) {
        _remainTime = _maxTime;
        return;
    }
    // The countdown runs only while the main tutorial step is -1. In any other step it stands
    // still and keeps its value.
    if (_tutorialData == nullptr || _tutorialData->_step_Main != -1) return;
    _remainTime -= engine::Time::unscaledDeltaTime();
    if (_remainTime < 0) Sleep();
}

void SleepModeManager::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type != EType::OnBtnLowpower || _isSleepMode) return;
    Sleep();
    // Only the button dims the panels; a timeout leaves their alpha alone.
    SetPanelsAlpha(0.0f);
}

void SleepModeManager::Sleep() {
    _isSleepMode = true;
    engine::Device::SetTargetFrameRate(kSleepFrameRate);
    if (CameraManager* camera = CameraManager::Instance()) camera->SetLowPower(true);
    if (UIManager* ui = UIManager::Instance())
        if (auto* panel = dynamic_cast<UIPanel_SleepMode*>(ui->ShowPanel(EUIPanelType::SleepMode)))
            panel->SetEvent([self = engine::Ref<SleepModeManager>(this)] {
                // The panel may hold this callback longer than the manager lives, hence the Ref.
                if (SleepModeManager* manager = self.Get()) manager->OnClick();
            });
}

void SleepModeManager::OnClick() {
    // After a timeout the value is below zero, so without this refill the next Update would go
    // straight back to sleep.
    _remainTime = _maxTime;
    _isSleepMode = false;
    engine::Device::SetTargetFrameRate(GameOption::AppliedFrameRate());
    if (CameraManager* camera = CameraManager::Instance()) camera->SetLowPower(false);
    SetPanelsAlpha(1.0f);
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::SleepMode);
}

void SleepModeManager::SetPanelsAlpha(float alpha) {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    for (EUIPanelType type : kDimmedPanels) ui->SetCanvasGroupAlpha(type, alpha);
}
