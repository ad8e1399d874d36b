#pragma once
// The mine fight: every hit on the mine monster counts for the run and its slot (never
// the overkill), each kill brings the next level's monster in place, and the run ends
// when its clock reaches the limit (after the frame's queued hits) or the player leaves.
#include <cstdint>

#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"

class Character;
class GameData;
class HeroManager;
class MineData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Mine_Stage : public FSMState<EGameState> {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;

    void OnDamage(int32_t caterUniqueKey, const Character* target, int64_t damage);
    void OnCharacterDie(const Character* character);

private:
    GameData* _gameData = nullptr;
    MineData* _mineData = nullptr;
    HeroManager* _heroManager = nullptr;
    engine::Vec3 _minePos{};
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
