#pragma once
// The two mission buttons of the battle HUD. The guide button shows the current class's
// progress and opens the guide mission window; the hard button, after the guide
// graduation from a best stage on, shows the hard rewards taken, sends the mission coupon
// on the way in and opens the hard mission window. Both light three effects while a
// reward waits, but not while a full-screen panel is up.
#include <array>
#include <cstdint>

#include "core/Handler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine
class ContentsLockData;
class GameData;
class MissionData;

// What both buttons share: the effects, the progress text and bar.
class UICom_HUD_MissionBase : public engine::Component, public ObserverSystem::Listener {
public:
    bool pIsListening() const { return _isListening; }
    int32_t pTickCount() const { return _tickCount; }
    bool pIsEffectOn() const;

    std::array<engine::Ref<engine::SceneObject>, 3> _gbjBtnMissionEffects;
    engine::Ref<engine::Text> _textBtnMissionProgress;
    engine::Ref<engine::Slider> _sliderBtnMissionProgress;

protected:
    void Awake() override;
    void OnDestroy() override;
    void SetEffects(bool on);
    // Effects off go on only while no blocking panel is shown; effects on stay.
    void UpdateEffects(bool waiting);
    void ShowProgress(int32_t progress, int32_t max);
    void Listen(std::initializer_list<ObserverSystem::EType> types);
    void StopListening();
    bool IsShown() const;
    virtual void OnBtnMission() = 0;

    engine::Ref<engine::SceneObject> _gbj;
    GameData* _gameData = nullptr;
    ContentsLockData* _contentsLockData = nullptr;
    MissionData* _missionData = nullptr;
    int32_t _missionProgress = -1;
    bool _isListening = false;
    int32_t _tickCount = 0;
};

class UICom_HUD_Mission : public UICom_HUD_MissionBase {
public:
    void OnShow();
    void OnHide();
    void Tick();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnBtnMission() override;
};
