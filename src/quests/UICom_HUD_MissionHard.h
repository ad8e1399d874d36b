#pragma once
// The hard mission button of the battle HUD (see UICom_HUD_Mission.h), with its "new"
// mark and the first-press attention kept in the preferences.
#include "quests/UICom_HUD_Mission.h"

class UICom_HUD_MissionHard : public UICom_HUD_MissionBase {
public:
    static constexpr const char* kPrefFirstMission = "HARD_MISSION_FIRST_MISSION";

    void OnShow();
    void OnHide();
    void Tick();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnBtnMission() override;

    bool pIsFirstTime() const { return _isFirstTime; }

    engine::Ref<engine::SceneObject> _gbjNew;

protected:
    void Awake() override;

private:
    bool ReachedStage() const;
    static void OpenWindow(engine::Ref<UICom_HUD_MissionHard> self);

    bool _isFirstTime = false;
};
