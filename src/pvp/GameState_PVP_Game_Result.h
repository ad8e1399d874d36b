#pragma once
// After the fight: the outcome is reported until the server accepts it, the league's match
// reward is credited once, and the result is shown. The state leaves for the next match
// once both the report is done and the result has been closed, in either order.
#include <cstdint>
#include <memory>

#include "app/EGameState.h"
#include "core/EPVPType.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class PVPData;
class WeaponData;
class WeaponInfo;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_PVP_Game_Result : public FSMState<EGameState> {
public:
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

    // The gems and honour a normal-league match pays at that tier after the report.
    static void MatchReward(bool isWin, int32_t tier, int64_t& gem, int64_t& honor);

    bool pIsUIResultClose() const { return _isUIResultClose; }
    bool pIsUpdateComplete() const { return _isUpdateComplete; }

private:
    engine::Routine CoUpdateNormalLeague();
    engine::Routine CoUpdateKnockoutStage();
    void BestWeapon(std::shared_ptr<WeaponInfo>& weapon, int64_t& damage) const;
    void Complete();
    void ShowKnockoutResult(const std::shared_ptr<WeaponInfo>& weapon, int64_t bestDamage);

    EPVPType _pvpType = EPVPType::NormalLeague;
    bool _isWin = false;
    bool _isUIResultClose = false;
    bool _isUpdateComplete = false;
    GameData* _gameData = nullptr;
    PVPData* _pvpData = nullptr;
    WeaponData* _weaponData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
};
