#pragma once
// From the lobby to the fight: a short black fade, both parties at their fighting places,
// the once-per-fight ability effects armed again, and the match clock started.
#include "app/EGameState.h"
#include "core/EPVPType.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class PVPData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_PVP_Game_Enter : public FSMState<EGameState> {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kMusicFadeSeconds = 1.0f;

    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

    // Both parties at their fighting places, idle, so their own machines seek targets.
    static void PlaceForFight();

    EPVPType pPVPType() const { return _pvpType; }

private:
    engine::Routine CoUpdate();

    EPVPType _pvpType = EPVPType::NormalLeague;
    GameData* _gameData = nullptr;
    PVPData* _pvpData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
