#pragma once
// The tutorial's state machine on the game scene. A stand-in until the tutorial is built:
// the entry state creates it under its object; it keeps the last mission shortcut asked
// of it, whose hint comes with the tutorial.
#include "engine/scene/Component.h"
#include "quests/MissionData.h"

class TutorialManager : public engine::Component {
public:
    // The manager of the running game scene, or none.
    static TutorialManager* Instance();

    void OnBtnMissionShortcut(const MissionData::ItemPtr& item) { _lastShortcut = item; }
    const MissionData::ItemPtr& pLastShortcut() const { return _lastShortcut; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    MissionData::ItemPtr _lastShortcut;
};
