#pragma once
// Idle decides what runs next: the main step its counter names on entry, a feature track
// when its screen is shown, and the end state once every track is finished.
#include "tutorial/TutorialState.h"

class GameData;

class TutorialState_Idle : public TutorialState {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void LateTick() override;

private:
    GameData* _gameData = nullptr;
};

// The end state once every stored track is finished; only a mission shortcut leaves it.
class TutorialState_Nothing : public TutorialState {};
