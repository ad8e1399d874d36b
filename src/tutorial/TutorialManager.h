#pragma once
// The tutorial's state machine on the game scene's "Tutorial" object: built and sent to
// Idle on its first frame, ticked on the slow-update segment and once per frame after
// every update (which drives Idle and the hints).
#include "core/FSMSystem.h"
#include "core/Singleton.h"
#include "engine/routine/Routine.h"
#include "quests/MissionData.h"
#include "tutorial/ETutorialState.h"

class TutorialManager : public Singleton<TutorialManager> {
public:
    // Removes every state and adds the 69 live ones, in id order.
    void InitStates();
    void ChangeToIdle();
    // Starts the hint of a guide mission's shortcut, from whatever state is current.
    void OnBtnMissionShortcut(const MissionData::ItemPtr& item);
    // The first hint state of a guide mission key; none for keys without a hint.
    static std::optional<ETutorialState> HintOf(int32_t key);

    FSMSystem<ETutorialState>& pFsm() { return _fsm; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine CoTick();

    FSMSystem<ETutorialState> _fsm;
};
