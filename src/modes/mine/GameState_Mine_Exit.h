#pragma once
// Leaving the mine: behind the cover the mine is torn down, the world map's panels and
// the mine window come back, and the stage is rebuilt with its own map.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Mine_Exit : public FSMState<EGameState> {
public:
    static constexpr float kFadeSeconds = 1.0f;

    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;

private:
    engine::Routine CoUpdate();

    GameData* _gameData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
