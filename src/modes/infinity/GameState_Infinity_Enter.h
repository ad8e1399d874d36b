#pragma once
// The co-op run's loading: behind the black screen the lane is rebuilt with the player's
// heroes and the partner's, both at full HP and MP, the first stage's monsters spawned and
// the run's panels shown; then the first stage begins. Waits on real time.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class AbilityData;
class GameData;
class InfinityData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Infinity_Enter : public FSMState<EGameState> {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr double kLoadedWait = 0.3;
    static constexpr float kMusicFade = 0.5f;

    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Tick() override;
    void Tick_Slow() override;
    void LateTick() override;

private:
    engine::Routine CoUpdate();
    void Build();

    GameData* _gameData = nullptr;
    InfinityData* _infinityData = nullptr;
    AbilityData* _abilityData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
