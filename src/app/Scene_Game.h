#pragma once
// The root of the game scene "2_Game": it owns the game-state machine and forwards every
// tick to it, saves on quit and when it goes, and keeps the board's automatic functions
// off while the application is in the background, granting the time away on return.
#include <optional>

#include "app/EGameState.h"
#include "app/Scene_Base.h"
#include "core/FSMSystem.h"

class GameData;
class WeaponData;
class TutorialData;
class SyncData;
class AbilityData;
class ExhibitionData;

class Scene_Game : public Scene_Base {
public:
    static Scene_Game* Find();

    void Tick_Slow() override { _fsm.Tick_Slow(); }
    void Tick_Sec1() override { _fsm.Tick_Sec1(); }
    void Tick_Min1() override { _fsm.Tick_Min1(); }

    // The stage is being entered or played.
    bool IsStagePlaying() const;
    // Grants the progress of `timePassed` seconds away; true when it granted something
    // (defined with the stage loop).
    bool DoOfflinePlay(double timePassed, bool isShowNoticeNewWeapon);

    FSMSystem<EGameState>& pFsm() { return _fsm; }
    bool pIsPause() const { return _isPause; }

    // The account, the weapon file and the league file, when the player has an id;
    // whether the account's file was written.
    static bool SaveAll();
    // Whether the quit's save wrote the account's file; none before a quit saved one.
    static std::optional<bool> pQuitSaveWritten();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPause();
    void OnResume();

    GameData* _gameData = nullptr;
    WeaponData* _weaponData = nullptr;
    TutorialData* _tutorialData = nullptr;
    SyncData* _syncData = nullptr;
    AbilityData* _abilityData = nullptr;
    ExhibitionData* _exhibitionData = nullptr;
    FSMSystem<EGameState> _fsm;
    bool _isPause = false;
    double _pauseTime = 0.0;
    bool _isAutoMerge_Backup = false;
    bool _isMakeSpeed2X_Backup = false;
    uint64_t _appListener = 0;
};
