/*
 * Leads from any PVP mode back to the stage. Enter announces the exit and starts CoUpdate, which
 * does the whole job in sequence: close the gate, clear the arena, swap the panels, restore the
 * weapons, open the gate and change to Stage_Enter. Meanwhile the tick methods keep the battle
 * managers running, so whatever is still in the arena goes on moving until it is despawned.
 */
#include "pvp/GameState_PVP_Exit.h"

#include <malloc.h>

#include "battle/BattleManager.h"
#include "battle/HeroManager.h"
#include "battle/InGameTextManager.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "pvp/GameState_PVP_Enter.h"
#include "pvp/PVPData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"

void GameState_PVP_Exit::OnInited() {
    _gameData = &GameData::Instance();
    _pvpData = &_gameData->pPVPData();
}

// The parameters are ignored: the state does not know which mode it came from, so the clean-up
// below covers them all.
void GameState_PVP_Exit::Enter(const FSMParams&) {
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
    }
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPExit());
    engine::StartRoutine(this, CoUpdate(), {.name = "GameState_PVP_Exit.CoUpdate"});
}

engine::Routine GameState_PVP_Exit::CoUpdate() {
    SoundManager::Instance()->StopMusic(1.0f);
    if (auto* bgm = GameBGMManager::Instance())
        bgm->Play(1.0f, {SoundManager::EMusic::Stage_1, SoundManager::EMusic::Stage_2,
                         SoundManager::EMusic::Stage_3});
    if (UIManager* ui = UIManager::Instance()) ui->PVPGateClose(GameState_PVP_Enter::kGateSeconds);
    co_await engine::WaitForSecondsRealtime(GameState_PVP_Enter::kCloseSeconds);

    // Fetched again after each wait, because a pointer taken before a suspension might no longer
    // be valid. From here to the next wait this one is used throughout.
    UIManager* ui = UIManager::Instance();
    if (auto* main = _uiMain.Get()) main->ShowMergeBeam(true);
    if (auto* texts = InGameTextManager::Instance()) texts->Clear();
    GameState_PVP_Enter::DespawnArena();
    if (ui) {
        // Panels of every mode are hidden, whichever one was played.
        for (EUIPanelType t : {EUIPanelType::PVP_Game_HUD, EUIPanelType::PVP_Game_Enter,
                               EUIPanelType::PVP_Game_Play, EUIPanelType::PVP_Game_Result,
                               EUIPanelType::PVP_Knockout_stage, EUIPanelType::PVP_KnockoutStage_Result})
            ui->HidePanel(t);
        for (EUIPanelType t :
             {EUIPanelType::HUD, EUIPanelType::WorldMap, EUIPanelType::MenuController,
              EUIPanelType::QuartzCollector, EUIPanelType::Main, EUIPanelType::WeaponGenerator})
            ui->ShowPanel(t);
        // The hours decide where the player lands: if they are over, a message box is shown and
        // the PVP entry panel stays away.
        if (!PVPData::IsOpeningHours(_gameData->pRemainTimeOfToday())) {
            ui->ShowMessageBox(TableManager::GetString(kTextClosed));
            // Marks the PVP data as not received. GameState_PVP_Game_Next::Enter tests the same
            // flag and leaves the mode when it is false.
            _pvpData->pIsRecvData(false);
        } else {
            ui->ShowPanel(EUIPanelType::PVP_Enter);
        }
    }
    // Done after the arena is cleared, so no enemy hero is standing when its opponent data is
    // dropped.
    _pvpData->pNorInfo().ClearEnemy();
    GameState_PVP_Enter::RestoreStageWeapons();
    malloc_trim(0);
    // Lets one frame pass after the heavy rebuild before the gate starts to open.
    co_await engine::NextFrame();

    if ((ui = UIManager::Instance())) ui->PVPGateOpen(GameState_PVP_Enter::kGateSeconds);
    co_await engine::WaitForSecondsRealtime(GameState_PVP_Enter::kGateSeconds);

    if ((ui = UIManager::Instance()))
        if (auto* formation = dynamic_cast<UIPanel_Formation*>(ui->ShowPanel(EUIPanelType::Formation)))
            formation->SetStageUse();
    // Comes last, when the gate has had its full second to open and the formation panel is back in
    // stage use. Until then this state's own ticks drive the managers.
    pFsm()->ChangeState(EGameState::Stage_Enter, true, {false, false, false, true, 0.0f});
}

// The lobby states do not tick these managers; here they run, also through the second in which the
// gate closes over the old arena.
void GameState_PVP_Exit::Tick() {
    _gameData->Tick();
    if (auto* m = HeroManager::Instance()) m->Tick();
    if (auto* m = MonsterManager::Instance()) m->Tick();
    if (auto* m = ProjectileManager::Instance()) m->Tick();
    if (auto* m = MapObjectManager::Instance()) m->Tick();
}

void GameState_PVP_Exit::Tick_Slow() {
    _gameData->Tick_Slow();
    if (auto* m = HeroManager::Instance()) m->Tick_Slow();
    if (auto* m = MonsterManager::Instance()) m->Tick_Slow();
}

void GameState_PVP_Exit::Tick_Sec1() {
    _gameData->Tick_Sec1();
}

void GameState_PVP_Exit::Tick_Min1() {
    _gameData->Tick_Min1();
}

void GameState_PVP_Exit::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* m = MonsterManager::Instance()) m->LateTick();
    if (auto* m = ProjectileManager::Instance()) m->LateTick();
    if (auto* m = MapObjectManager::Instance()) m->LateTick();
    if (auto* m = BattleManager::Instance()) m->LateTick();
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();
}
