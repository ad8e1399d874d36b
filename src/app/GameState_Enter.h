#pragma once
// The first state of the game scene. It makes sure the game initialization has finished,
// builds the battle world with its managers, opens the main panels, settles the time the
// player was away (offline progress and the weapon maker's stock), greets the player
// with the attendance and the new-weapon notice, connects the chats and hands over to
// the stage loop once a weapon is equipped. Meanwhile it keeps the account's timers
// ticking.
#include "app/EGameState.h"
#include "core/FSMState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class WeaponData;
class MissionData;
class TutorialData;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

class GameState_Enter : public FSMState<EGameState> {
public:
    void Enter(const FSMParams& parameters) override;
    void Tick() override;
    void Tick_Slow() override;
    // The main screen's board, then the anvil, once each has been opened.
    void LateTick() override;

    // Some equip slot holds a weapon.
    bool IsEquipWeapon() const;
    // The world chat on the open lobby server of the selected server, and the guild chat
    // on the same one where the guild is switched on or this device is a tester.
    void SetupChatManager();

    // The game initialization has reported its end.
    bool pIsInitDone() const { return _isInitDone; }

private:
    engine::Routine CoEnter();
    void BuildWorld();
    void SettleTimeAway();

    GameData* _gameData = nullptr;
    WeaponData* _weaponData = nullptr;
    MissionData* _missionData = nullptr;
    TutorialData* _tutorialData = nullptr;
    engine::Ref<UIPanel_Main> _uiMain;
    engine::Ref<UIPanel_WeaponGenerator> _uiWeaponGenerator;
    bool _isInitDone = false;
};
