/*
 * Turns the end of one match into the lobby for the next. Enter first checks that the PVP data is
 * still valid, then starts CoUpdate, which gets an opponent, fades out, rebuilds the arena with
 * the helpers of GameState_PVP_Enter and fades in again. A touch lock is up during that time, so
 * its buttons cannot be pressed halfway through. OnEvent and Tick then work as in the lobby, with
 * the mode passed to the static helpers.
 */
#include "pvp/GameState_PVP_Game_Next.h"

#include <memory>
#include <optional>
#include <string>

#include "battle/CameraManager.h"
#include "battle/HeroManager.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "pvp/GameState_PVP_Enter.h"
#include "pvp/PVPData.h"
#include "state/GameData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"

using Msg = ObserverSystem::EType;

void GameState_PVP_Game_Next::OnInited() {
    _gameData = &GameData::Instance();
    _pvpData = &_gameData->pPVPData();
}

void GameState_PVP_Game_Next::Enter(const FSMParams& parameters) {
    // The day changed or the hours closed during the match: the mode ends here.
    if (!_pvpData->pIsRecvData()) {
        pFsm()->ChangeState(EGameState::PVP_Exit, true, {});
        // Leaves before a listener is registered or the routine started, so nothing of this state
        // runs against the outdated data.
        return;
    }
    _pvpType = parameters.empty() ? EPVPType::NormalLeague : std::any_cast<EPVPType>(parameters.at(0));
    for (Msg type :
         {Msg::OnBtnPVPExit, Msg::OnBtnEnterPVP, Msg::OnBtnPVPChangeEnemy, Msg::OnPVPKnockoutStageUpdate})
        ObserverSystem::Handler::RegListner(this, type);
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
        // The same three settings that the lobby state makes through a helper local to its own
        // file.
        if (auto* formation = dynamic_cast<UIPanel_Formation*>(ui->ShowPanel(EUIPanelType::Formation))) {
            formation->SetDragAble(false);
            formation->SetUseSkillAble(false);
            formation->ShowGoldLevel(false);
        }
    }
    engine::StartRoutine(this, CoUpdate(), {.name = "GameState_PVP_Game_Next.CoUpdate"});
}

// Runs on every way out. After a finished set-up the lock is already hidden and this merely hides
// it again.
void GameState_PVP_Game_Next::Exit() {
    FSMState::Exit();
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::TouchLock);
}

void GameState_PVP_Game_Next::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case Msg::OnBtnPVPExit:
            pFsm()->ChangeState(EGameState::PVP_Exit, true, {});
            break;
        case Msg::OnBtnEnterPVP:
            pFsm()->ChangeState(EGameState::PVP_Game_Enter, true, {_pvpType});
            break;
        case Msg::OnBtnPVPChangeEnemy:
            GameState_PVP_Enter::SpawnEnemies(_pvpType, true);
            break;
        case Msg::OnPVPKnockoutStageUpdate:
            GameState_PVP_Enter::SpawnEnemies(_pvpType, false);
            break;
        default:
            break;
    }
}

engine::Routine GameState_PVP_Game_Next::CoUpdate() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::TouchLock);
    if (_pvpType == EPVPType::NormalLeague) {
        // Asks until the server answers with status 1, with no limit on the tries. A status of 5,
        // say, shows the error text followed by "5", and closing that box sends the next request.
        // The knockout stage skips the loop.
        while (true) {
            WebClient* client = WebClient::Instance();
            if (!client) co_return;
            // Created anew for each try, so a reply belongs to its own request. The callback
            // shares ownership, while the wait looks through a plain pointer that `got` keeps
            // valid.
            auto got = std::make_shared<std::optional<int32_t>>();
            client->GetPvpNorEnemy(false, [got](int32_t status) { *got = status; });
            co_await engine::WaitUntil([flag = got.get()] { return flag->has_value(); });
            if (**got == 1) break;
            auto closed = std::make_shared<bool>(false);
            RoadUI::ShowMessageBox(WebClient::kErrorCode + std::to_string(**got),
                                   [closed] { *closed = true; });
            co_await engine::WaitUntil([flag = closed.get()] { return *flag; });
        }
    }
    // Clears the camera's fade at once; from here the UI's own fade does the blackening.
    if (auto* camera = CameraManager::Instance()) camera->DoFadeIn(0);
    if (UIManager* ui = UIManager::Instance()) ui->FadeOut(kFadeSeconds, false);
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);

    SoundManager::Instance()->PlayMusic(SoundManager::EMusic::PVP_Enter, true, 1.0f, 1.0f);
    // Reached only after the opponent has arrived and the screen has had its second to go dark:
    // SetUpArena removes the finished match and spawns the opponent stored by then.
    GameState_PVP_Enter::SetUpArena(_pvpType);
    co_await engine::NextFrame();

    co_await engine::WaitForSecondsRealtime(kSetUpSeconds);
    if (UIManager* ui = UIManager::Instance()) ui->FadeIn(kFadeSeconds, false);
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    // The last step, so touches come back only when the new lobby is fully visible.
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::TouchLock);
}

void GameState_PVP_Game_Next::Tick() {
    _gameData->Tick();
    // Also tested while CoUpdate is still fetching or fading, so the state can be left in the
    // middle of the set-up; Exit then takes the lock down.
    if (!PVPData::IsOpeningHours(_gameData->pRemainTimeOfToday())) {
        pFsm()->ChangeState(EGameState::PVP_Exit, true, {});
        return;
    }
    // Starts with the first frame, so the player's heroes left from the match are refilled even
    // before the arena is rebuilt.
    GameState_PVP_Enter::TopUpPlayers();
}

void GameState_PVP_Game_Next::Tick_Slow() {
    _gameData->Tick_Slow();
}

void GameState_PVP_Game_Next::Tick_Sec1() {
    _gameData->Tick_Sec1();
}

void GameState_PVP_Game_Next::Tick_Min1() {
    _gameData->Tick_Min1();
}

void GameState_PVP_Game_Next::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();
}
