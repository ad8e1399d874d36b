#pragma once
// The way into a player-versus-player mode and its lobby: the gate closes over the stage,
// the arena is built with both parties standing idle, the gate opens, and the state then
// waits for the player to start a match, change the opponent or leave. The heroes stay at
// full HP and MP and nothing fights while the lobby is up; the opening hours are tested
// every frame.
#include <cstdint>
#include <functional>

#include "app/EGameState.h"
#include "core/EPVPType.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class WebClient;
class GameData;
class PVPData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_PVP_Enter : public FSMState<EGameState> {
public:
    static constexpr double kCloseSeconds = 1.0;
    static constexpr double kSetUpSeconds = 0.3;
    static constexpr float kGateSeconds = 1.0f;
    static constexpr const char* kEffectEscape = "Effects/Sample/HeroEscape";
    static constexpr const char* kEffectChange = "Effects/Sample/HeroChange";

    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

    void SpawnEnemies(bool isEffect);

    // Both parties on a cleared lane, the stage screens away and the mode's screens up;
    // gold levels leave every weapon's stats. The next-match state runs it too.
    static void SetUpArena(EPVPType type);
    static void SpawnEnemies(EPVPType type, bool isEffect);
    // Every entity of the five managers and every pooled object back in its pool.
    static void DespawnArena();
    // The lobby's own upkeep: full HP and MP for the player's heroes.
    static void TopUpPlayers();
    // The stage mode's look back and every weapon with its gold levels again; the exit
    // state and a scene reset while in a mode of this kind use it.
    static void RestoreStageWeapons();

    EPVPType pPVPType() const { return _pvpType; }

private:
    engine::Routine CoUpdate();
    engine::Routine CoTakeReward_NormalLeague();
    engine::Routine CoTakeReward(void (WebClient::*take)(std::function<void(bool)>), bool isSeason);

    EPVPType _pvpType = EPVPType::NormalLeague;
    GameData* _gameData = nullptr;
    PVPData* _pvpData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
