#pragma once
// The base of the tutorial's states: the counters, the entry kind, the overlay and the
// routine that stores a track's progress on the server.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/FSMState.h"
#include "core/FSMSystem.h"
#include "engine/routine/Routine.h"
#include "tutorial/ETutorialState.h"

class TutorialData;
class UIPanel_Tutorial;

class TutorialState : public FSMState<ETutorialState> {
public:
    // The track counter of a server track type (0 main ... 5 relic); none for another.
    static int32_t* CounterOf(TutorialData& data, int32_t type);

protected:
    void OnInited() override;

    // 1 when the machine came from Idle (first appearance), otherwise 2 (continuation).
    int32_t EntryKind() const;
    // Every change the tutorial makes passes the override flag.
    void ChangeTo(ETutorialState id, const FSMParams& parameters = {});
    // The overlay panel, shown unless it is shown; none without a UI.
    UIPanel_Tutorial* ShowOverlay();

    // One store per step: a second start while one runs is ignored. On success the
    // track's counter takes the value, the touch lock goes, then `onStored` runs.
    void StartStore(int32_t type, int32_t value, std::vector<int32_t> unlockContents, bool waitFrame,
                    std::function<void()> onStored);
    bool pIsStoring() const { return _storing; }
    void Exit() override;

    TutorialData* _tutorialData = nullptr;

private:
    engine::Routine CoRequestTutorial(int32_t type, int32_t value, std::vector<int32_t> unlockContents,
                                      bool waitFrame, std::function<void()> onStored);
    bool _storing = false;
};
