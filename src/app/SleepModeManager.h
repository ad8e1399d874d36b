#pragma once
// Sleep mode of the game scene: after 300 s of real time without a touch (once the main
// tutorial is over), or at once with the main screen's low-power button, the frame rate
// drops to 30, the battle camera goes low power and the sleep cover comes up; the game
// runs on under it. The low-power button also makes the six main panels transparent.
// A double tap on the cover, or the application coming back, wakes the game.
#include <array>
#include <cstdint>

#include "core/Handler.h"
#include "engine/platform/Application.h"
#include "engine/scene/Component.h"
#include "ui/EUIPanelType.h"

class TutorialData;

class SleepModeManager : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr float _maxTime = 300.0f;
    static constexpr int32_t kSleepFrameRate = 30;
    // The panels the low-power button dims.
    static constexpr std::array<EUIPanelType, 6> kDimmedPanels = {
        EUIPanelType::Main,           EUIPanelType::Formation,       EUIPanelType::HUD,
        EUIPanelType::MenuController, EUIPanelType::WeaponGenerator, EUIPanelType::DropItemCollector};

    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    // Wakes the game; the sleep cover's wake action.
    void OnClick();

    bool pIsSleepMode() const { return _isSleepMode; }
    float pRemainTime() const { return _remainTime; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Sleep();
    static void SetPanelsAlpha(float alpha);

    bool _isSleepMode = false;
    float _remainTime = _maxTime;
    TutorialData* _tutorialData = nullptr;
    engine::Application::ListenerId _appListener = 0;
};
