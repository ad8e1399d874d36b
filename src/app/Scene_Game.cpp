/*
 * Runs the game scene: Start fills the state machine with the states of the stage, maze, mine,
 * arena and infinity modes and enters the first one, and the frame updates then drive whichever
 * state is current. Application events arrive through a listener that lives from Awake to
 * OnDestroy. Pause saves, notes the time and turns two automatic functions off; resume turns them
 * back as they were and hands the time away to DoOfflinePlay. Quit and OnDestroy both save through
 * SaveAll, which does nothing without a player id.
 */
#include "app/Scene_Game.h"

#include "ads/ADManagerWrapper.h"
#include "app/AppInitializer.h"
#include "app/BootClock.h"
#include "app/GameState_Enter.h"
#include "engine/base/Log.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "modes/infinity/GameState_Infinity_Enter.h"
#include "modes/infinity/GameState_Infinity_Result.h"
#include "modes/infinity/GameState_Infinity_Stage_Enter.h"
#include "modes/infinity/GameState_Infinity_Stage_Play.h"
#include "modes/maze/GameState_Maze_Enter.h"
#include "modes/maze/GameState_Maze_Exit.h"
#include "modes/maze/GameState_Maze_Stage_Enter.h"
#include "modes/maze/GameState_Maze_Stage_Fail.h"
#include "modes/maze/GameState_Maze_Stage_Next.h"
#include "modes/maze/GameState_Maze_Stage_Play.h"
#include "modes/maze/GameState_Maze_Stage_Retreat.h"
#include "modes/maze/GameState_Maze_Stage_Success.h"
#include "modes/mine/GameState_Mine_Enter.h"
#include "modes/mine/GameState_Mine_Exit.h"
#include "modes/mine/GameState_Mine_Result.h"
#include "modes/mine/GameState_Mine_Stage.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "pvp/GameState_PVP_Enter.h"
#include "pvp/GameState_PVP_Exit.h"
#include "pvp/GameState_PVP_Game_Enter.h"
#include "pvp/GameState_PVP_Game_Next.h"
#include "pvp/GameState_PVP_Game_Play.h"
#include "pvp/GameState_PVP_Game_Result.h"
#include "pvp/PVPData.h"
#include "stage/GameState_Stage_Enter.h"
#include "stage/GameState_Stage_Finished.h"
#include "stage/GameState_Stage_Play.h"
#include "stage/GameState_Stage_Rebirth.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "weapons/model/WeaponData.h"

namespace {
// The shortest absence, in real seconds, that completes a pending rebirth on return: after 59 s
// the rebirth state is left as it was, after 60 s the rebirth is done.
constexpr double kRebirthAwaySeconds = 60.0;
// Has three states: empty when no quit save was due, otherwise whether the due save was written.
// It is kept outside the scene object so that it can still be read once the scene is gone.
std::optional<bool> g_quitSaveWritten;
}  // namespace

std::optional<bool> Scene_Game::pQuitSaveWritten() {
    return g_quitSaveWritten;
}

Scene_Game* Scene_Game::Find() {
    // Gives null when there is no current root or when the root belongs to another scene, so
    // callers must check it.
    return dynamic_cast<Scene_Game*>(Scene_Base::Instance());
}

void Scene_Game::Awake() {
    Scene_Base::Awake();
    // Clears the result of an earlier game scene, so that it cannot be taken for this one's.
    g_quitSaveWritten.reset();
    engine::Device::SetTargetFrameRate(GameOption::AppliedFrameRate());
    GameData& game = GameData::Instance();
    _gameData = &game;
    _weaponData = &game.pWeaponData();
    _tutorialData = &game.pTutorialData();
    _syncData = &game.pSyncData();
    _abilityData = &game.pAbilityData();
    _exhibitionData = &game.pExhibitionData();
    _isPause = false;
    // The callback holds a bare `this`, so the id kept here must be used to unsubscribe before the
    // object goes; OnDestroy does that first.
    _appListener = engine::Application::Subscribe([this](engine::AppEvent event) {
        switch (event) {
            case engine::AppEvent::Pause:
                OnPause();
                break;
            case engine::AppEvent::Resume:
                OnResume();
                break;
            case engine::AppEvent::Quit:
                // A player id of -1 means that no account is there to save.
                if (GameData& game = GameData::Instance(); game.GetPlayerID() != -1) {
                    // Only a save that was due and failed counts as lost.
                    const bool due =
                        game.pIsAbleToSave() && !game.pSaveFilePath().empty() && !game.pIsResetPending();
                    // `due` is worked out before this call, so it describes the state the save
                    // started from and not what the save left behind.
                    const bool written = SaveAll();
                    // When no save was due the result stays empty, so a `false` from SaveAll is
                    // not reported as lost progress.
                    if (due) g_quitSaveWritten = written;
                    engine::log::Info(std::string("game scene: save ") +
                                      (written ? "written" : "not written"));
                }
                break;
        }
    });
}

void Scene_Game::Start() {
    // Start registers its states into an empty machine; the first ChangeState has to wait until
    // they have been added.
    _fsm.RemoveAllState();
    engine::SceneObject* owner = gameObject();
    _fsm.AddState<GameState_Enter>(owner, EGameState::Enter);
    _fsm.AddState<GameState_Stage_Enter>(owner, EGameState::Stage_Enter);
    _fsm.AddState<GameState_Stage_Play>(owner, EGameState::Stage_Play);
    _fsm.AddState<GameState_Stage_Rebirth>(owner, EGameState::Stage_Rebirth);
    _fsm.AddState<GameState_Stage_Finished>(owner, EGameState::Stage_Finished);
    _fsm.AddState<GameState_Maze_Enter>(owner, EGameState::Maze_Enter);
    _fsm.AddState<GameState_Maze_Exit>(owner, EGameState::Maze_Exit);
    _fsm.AddState<GameState_Maze_Stage_Enter>(owner, EGameState::Maze_Stage_Enter);
    _fsm.AddState<GameState_Maze_Stage_Play>(owner, EGameState::Maze_Stage_Play);
    _fsm.AddState<GameState_Maze_Stage_Success>(owner, EGameState::Maze_Stage_Success);
    _fsm.AddState<GameState_Maze_Stage_Fail>(owner, EGameState::Maze_Stage_Fail);
    _fsm.AddState<GameState_Maze_Stage_Next>(owner, EGameState::Maze_Stage_Next);
    _fsm.AddState<GameState_Maze_Stage_Retreat>(owner, EGameState::Maze_Stage_Retreat);
    _fsm.AddState<GameState_Mine_Enter>(owner, EGameState::Mine_Enter);
    _fsm.AddState<GameState_Mine_Stage>(owner, EGameState::Mine_Stage);
    _fsm.AddState<GameState_Mine_Result>(owner, EGameState::Mine_Reslut);
    _fsm.AddState<GameState_Mine_Exit>(owner, EGameState::Mine_Exit);
    _fsm.AddState<GameState_PVP_Enter>(owner, EGameState::PVP_Enter);
    _fsm.AddState<GameState_PVP_Game_Enter>(owner, EGameState::PVP_Game_Enter);
    _fsm.AddState<GameState_PVP_Game_Play>(owner, EGameState::PVP_Game_Play);
    _fsm.AddState<GameState_PVP_Game_Result>(owner, EGameState::PVP_Game_Result);
    _fsm.AddState<GameState_PVP_Game_Next>(owner, EGameState::PVP_Game_Next);
    _fsm.AddState<GameState_PVP_Exit>(owner, EGameState::PVP_Exit);
    _fsm.AddState<GameState_Infinity_Enter>(owner, EGameState::Infinity_Enter);
    _fsm.AddState<GameState_Infinity_Stage_Enter>(owner, EGameState::Infinity_Stage_Enter);
    _fsm.AddState<GameState_Infinity_Stage_Play>(owner, EGameState::Infinity_Stage_Play);
    _fsm.AddState<GameState_Infinity_Result>(owner, EGameState::Infinity_Result);
    _fsm.ChangeState(EGameState::Enter, true, {});
    ADManagerWrapper* ads = ADManagerWrapper::Instance();
    // The banner is requested only for players without the no-ads entitlement; in the other case
    // it is hidden explicitly, since its visibility is not tied to this scene object.
    if (ads != nullptr && !GameData::Instance().GetIsNoads()) {
        ads->RequestBanner();
        ADManagerWrapper::ShowBanner(true);
    } else {
        ADManagerWrapper::ShowBanner(false);
    }
}

void Scene_Game::Update() {
    Scene_Base::Update();
    BootClock::OnGameTick();
    _fsm.Tick();
}

void Scene_Game::LateUpdate() {
    _fsm.LateTick();
}

void Scene_Game::OnDestroy() {
    engine::Application::Unsubscribe(_appListener);
    // Gold levels were taken out of the weapons' stats for the arena: put them back.
    if (const auto* state = _fsm.GetCurrentState();
        state && state->Id() >= EGameState::PVP_Enter && state->Id() <= EGameState::PVP_Exit)
        GameState_PVP_Enter::RestoreStageWeapons();
    // Comes after the arena's changes are undone, because SaveAll also writes the weapons and
    // would otherwise store them without their gold levels.
    SaveAll();
    Scene_Base::OnDestroy();
}

// The weapon and arena files are written even when the account's save fails, and their outcome is
// not part of the result. False therefore means either no player id or an account file that was
// not written.
bool Scene_Game::SaveAll() {
    GameData& game = GameData::Instance();
    if (game.GetPlayerID() == -1) return false;
    const bool saved = game.Save();
    game.pWeaponData().SaveWeapons();
    game.pPVPData().Save();
    return saved;
}

bool Scene_Game::IsStagePlaying() const {
    const auto* state = _fsm.GetCurrentState();
    return state != nullptr &&
           (state->Id() == EGameState::Stage_Enter || state->Id() == EGameState::Stage_Play);
}

void Scene_Game::OnPause() {
    // Before the game is initialised there is nothing to save or hold back; `_isPause` stays
    // false, so the matching resume grants no time.
    if (!AppInitializer::Instance().pIsGameInitialized()) {
        _isPause = false;
        return;
    }
    if (WebClient* client = WebClient::Instance()) client->UpdateLastLoginTime();
    _isPause = true;
    _pauseTime = engine::Time::realtimeSinceStartup();
    // Saves while the two automatic switches still have the player's values; they are turned off
    // only afterwards.
    SaveAll();
    _isAutoMerge_Backup = _abilityData->GetIsAutoMerge();
    _isMakeSpeed2X_Backup = _abilityData->GetIsMakeSpeed2X();
    _abilityData->SetIsAutoMerge(false);
    _abilityData->SetIsMakeSpeed2X(false);
}

void Scene_Game::OnResume() {
    if (!AppInitializer::Instance().pIsGameInitialized()) {
        _isPause = false;
        return;
    }
    // A resume without a recorded pause has no valid `_pauseTime` or backups, so it must not go
    // further.
    if (!_isPause) return;
    _isPause = false;
    // The game data is ticked by hand before the automatic functions come back on and before the
    // time away is granted.
    _gameData->Tick();
    _gameData->Tick_Slow();
    _abilityData->SetIsAutoMerge(_isAutoMerge_Backup);
    _abilityData->SetIsMakeSpeed2X(_isMakeSpeed2X_Backup);
    const double away = engine::Time::realtimeSinceStartup() - _pauseTime;
    const auto* state = _fsm.GetCurrentState();
    // A machine without a current state is treated as being in Enter, which matches neither of the
    // cases below.
    const EGameState current = state != nullptr ? state->Id() : EGameState::Enter;
    if (current == EGameState::Stage_Rebirth) {
        if (away < kRebirthAwaySeconds) return;
        // The rebirth resets the run to stage 1 and the time away moves it on from there;
        // the stage is entered once, after both, so the lane shows the stage reached.
        auto* rebirth = dynamic_cast<GameState_Stage_Rebirth*>(_fsm.GetState(EGameState::Stage_Rebirth));
        // If the rebirth is refused, the offline progress is not granted either and the state
        // stays as it is.
        if (rebirth == nullptr || !rebirth->DoRebirth(false)) return;
        // The result is ignored here, because the stage has to be entered after the rebirth
        // whether or not the time away granted something.
        DoOfflinePlay(away, false);
        _fsm.ChangeState(EGameState::Stage_Enter, true, GameState_Stage_Rebirth::EnterParameters());
        return;
    }
    // DoOfflinePlay stands first in the condition so that it runs in every state. Only a stage in
    // play is entered again to show the progress: after 300 s away in a maze the call gets 300,
    // but the maze state goes on.
    if (DoOfflinePlay(away, false) && current == EGameState::Stage_Play)
        _fsm.ChangeState(EGameState::Stage_Enter, true, {false, false, false, true, 0.0f});
}
