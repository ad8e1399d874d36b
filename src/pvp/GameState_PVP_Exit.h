#pragma once
// The way back from a player-versus-player mode: the gate closes, the arena is torn down
// and the stage screens come back (with the closed box when the opening hours ended), the
// gate opens and the stage mode starts again.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class PVPData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_PVP_Exit : public FSMState<EGameState> {
public:
    static constexpr int32_t kTextClosed = 99102046;

    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

private:
    engine::Routine CoUpdate();

    GameData* _gameData = nullptr;
    PVPData* _pvpData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
