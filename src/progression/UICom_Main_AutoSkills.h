#pragma once
// The main screen's auto merge and make x2 buttons: each shows its boost on or off and the
// time left, switches it, and without time leads to more: the laboratory shop for auto
// merge, a grant (free while its guide mission is open, else for a video) for make x2.
// Polled every frame; only what changed is rewritten.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class AbilityData;
class MissionData;

class UICom_Main_AutoSkills : public engine::Component {
public:
    // The on look, the off look and the time text under a button of the main screen.
    static void AddLooks(engine::SceneObject* button);

    void OnBtnAuto();
    void OnBtnSpeed2X();
    // The make x2 grant: free, or for a rewarded video; then the request.
    void CoRequestSpeed2X();

    engine::Ref<engine::SceneObject> _auto_On, _auto_Off, _speed2X_On, _speed2X_Off;
    engine::Ref<engine::Text> _auto_remainTime, _speed2X_remainTime;

protected:
    void Awake() override;
    void Update() override { Refresh(); }

private:
    void Refresh();

    AbilityData* _abilityData = nullptr;
    MissionData* _missionData = nullptr;
    bool _isActive_Auto = false, _isActive_Speed2X = false;
    int32_t _remainTime_Auto = -1, _remainTime_Speed2X = -1;
};
