#pragma once
// The mine run's loading: behind the full-screen cover the lane is rebuilt as the mine,
// the party and the mine monster of the reached level are spawned, the mine HUD is
// shown; then the cover lifts and the fight begins. Waits on real time.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class MineData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Mine_Enter : public FSMState<EGameState> {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr double kLoadedWait = 0.3;

    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;

private:
    engine::Routine CoUpdate();
    void Build();

    GameData* _gameData = nullptr;
    MineData* _mineData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
