#pragma once
// The end of a mine run: the fight is frozen and the run reported with "/clear_mine" until
// the server accepts it; then the result screen, the obsidian and the quest progress, once.
// After three refusals of the same report the box also offers to leave without them.
#include <cstdint>

#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class MineData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Mine_Result : public FSMState<EGameState> {
public:
    static constexpr int32_t kTextClearFailed = 99101381;
    // Server refusals of one report before leaving without the reward is offered.
    static constexpr int32_t kRefusalsBeforeLeave = 3;
    static constexpr int32_t kSyncFailed = -99;

    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void ChangeState();

    int64_t pBeforeBestDamage() const { return _beforeBestDamage; }
    int64_t pRewardObsidian() const { return _rewardObsidian; }
    int64_t pRewardObsidianBonus() const { return _rewardObsidianBonus; }

private:
    engine::Routine CoRequestClearMine();
    void OnCleared();

    GameData* _gameData = nullptr;
    MineData* _mineData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
    int64_t _beforeBestDamage = 0;
    int64_t _rewardObsidian = 0;
    int64_t _rewardObsidianBonus = 0;
};
