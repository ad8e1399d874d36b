#pragma once
// Between two matches: the next opponent is fetched (the normal league asks the server, the
// tournament already holds it), the arena is built again behind a black fade and the lobby
// comes back. It then behaves as the lobby state; an expired league state leaves the mode.
#include "app/EGameState.h"
#include "core/EPVPType.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class PVPData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_PVP_Game_Next : public FSMState<EGameState> {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr double kSetUpSeconds = 0.3;

    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    // Leaving in the middle of the set-up (the hours closed) must not leave the touch lock up.
    void Exit() override;

    EPVPType pPVPType() const { return _pvpType; }

private:
    engine::Routine CoUpdate();

    EPVPType _pvpType = EPVPType::NormalLeague;
    GameData* _gameData = nullptr;
    PVPData* _pvpData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
