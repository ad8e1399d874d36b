#pragma once
// A stage of the co-op run is fought: hits on monsters count per slot of either team; all
// monsters dead clears the stage (rolls, drops, the bonus of a bonus stage), every hero of
// both teams dead or the player leaving ends the run. A boss's death takes the rest with it.
#include <cstdint>

#include "app/EGameState.h"
#include "core/FSMState.h"
#include "core/Msg.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

#include "tables/_138_room_infinite.h"

class Character;
class GameData;
class HeroManager;
class InfinityData;
class MonsterManager;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

// The row of a stage; past the table's last stage its last row (the mode is endless).
const _138_room_infinite::Values* InfinityStageRow(int32_t stage);

class GameState_Infinity_Stage_Play : public FSMState<EGameState> {
public:
    using ESelectType = ObserverSystem::Msg::OnSelectInfinityBonus::ESelectType;
    static constexpr int32_t kChanceRange = 1000;
    static constexpr float kHealWait = 1.0f;
    static constexpr float kDropWait = 0.5f;
    static constexpr float kAfterDropWait = 1.0f;

    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void LateTick() override;

    void OnDamage(int32_t casterUniqueKey, const Character* target, int64_t damage);

    bool pIsNextProcess() const { return _isNextProcess; }
    bool pIsSpawnedBoss() const { return _isSpawnedBoss; }
    ESelectType pSelectedBonusType() const { return _selectedBonusType; }

private:
    engine::Routine CoNextStage();
    void CheckEnd();
    void SetPauseRegen(bool isPause);

    GameData* _gameData = nullptr;
    InfinityData* _infinityData = nullptr;
    HeroManager* _heroManager = nullptr;
    MonsterManager* _monsterManager = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
    ESelectType _selectedBonusType = ESelectType::None;
    bool _isNextProcess = false;
    bool _isSpawnedBoss = false;
};
