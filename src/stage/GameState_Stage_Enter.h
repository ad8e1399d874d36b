#pragma once
// The state between two runs of the stage loop: it closes the run that ended (clear sound,
// clear panel, the jump boost's step), rolls how far the party advances, pays the stages it
// skips, rebuilds the lane with the portal and the party, and hands over to the play state,
// or to the finished state once the last stage is cleared.
//
// Entered with [isFadeOut, isFadeIn, isNext, isChangeMapResource, playTime]. Without a fade
// the whole entry, the change to the play state included, happens inside Enter.
#include <cstdint>
#include <optional>
#include <string>

#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class SyncData;
class WeaponData;
class AbilityData;
class ExhibitionData;
class MissionData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Stage_Enter : public FSMState<EGameState> {
public:
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr float kFadeInSeconds = 1.0f;
    // The extra stages of a successful jump-boost roll.
    static constexpr int32_t kJumpBuffBonus = 10;
    // Best stages that report to the attribution service, each with its own token.
    static constexpr int32_t kMilestoneStep = 50;
    static constexpr int32_t kMilestoneLast = 1000;

    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Tick() override;
    void Tick_Slow() override;
    void Tick_Sec1() override;
    void Tick_Min1() override;
    void LateTick() override;
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;

    // The gold and dropped soul a skipped stage pays, from the global values and the boosts.
    static int64_t SkippedStageSoul(int32_t stage);
    static double SkippedStageGold(int32_t stage);
    // The gold one kill pays on the stage.
    static int64_t MonsterGold(int32_t stage);
    // The build setting that holds the attribution token of a best-stage milestone.
    static std::string MilestoneSetting(int32_t milestone);

    bool pIsProcessing() const { return _isProcessing; }

private:
    engine::Routine CoProcess();
    void SpawnPortal(int32_t stage);
    void Finish(EGameState next, const FSMParams& parameters);

    GameData* _gameData = nullptr;
    SyncData* _syncData = nullptr;
    WeaponData* _weaponData = nullptr;
    AbilityData* _abilityData = nullptr;
    ExhibitionData* _exhibitionData = nullptr;
    MissionData* _missionData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
    bool _isFadeOut = false;
    bool _isFadeIn = false;
    bool _isNext = false;
    bool _isChangeMapResource = false;
    float _playTime = 0;

    // A mode asked for while the entry runs waits for its end, so a clear already shown is
    // never lost: the stage is advanced first, then the mode is entered.
    struct PendingMode {
        EGameState state;
        FSMParams parameters;
    };
    std::optional<PendingMode> _pendingMode;
    bool _isProcessing = false;
    engine::RoutineHandle _process;
};
