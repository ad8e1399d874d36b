#pragma once
// After the last stage: no battle runs, the all-stage-clear panel stays up (it comes back
// whenever neither it nor the rebirth panel shows), and a rebirth is the only way on.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/scene/Ref.h"

class GameData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Stage_Finished : public FSMState<EGameState> {
public:
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

private:
    GameData* _gameData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
