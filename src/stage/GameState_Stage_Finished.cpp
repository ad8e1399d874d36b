/*
 * Ticks the player state and two cached panels; no battle manager is ticked here. Enter subscribes
 * to the rebirth message and looks up the panels, LateTick updates them, and OnEvent turns the
 * message into the change to the rebirth state.
 */
#include "stage/GameState_Stage_Finished.h"

#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "state/GameData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"

void GameState_Stage_Finished::OnInited() {
    _gameData = &GameData::Instance();
}

void GameState_Stage_Finished::Enter(const FSMParams& parameters) {
    (void)parameters;
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::DoRebirth);
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
        ui->ShowPanel(EUIPanelType::AllStageClear);
    }
}

// The order of the two values matters: the rebirth state reads index 0 as the gem price and index
// 1 as the soul to pay.
void GameState_Stage_Finished::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (const auto* rebirth = msg.As<ObserverSystem::Msg::DoRebirth>())
        pFsm()->ChangeState(EGameState::Stage_Rebirth, true, {rebirth->needGemFor2X, rebirth->_soulTotal});
}

void GameState_Stage_Finished::Tick() {
    _gameData->Tick();
}

void GameState_Stage_Finished::Tick_Slow() {
    _gameData->Tick_Slow();
}

void GameState_Stage_Finished::Tick_Sec1() {
    _gameData->Tick_Sec1();
}

void GameState_Stage_Finished::Tick_Min1() {
    _gameData->Tick_Min1();
}

void GameState_Stage_Finished::LateTick() {
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();
    // Polled on every late tick, so closing either panel needs no notice to this state for the
    // clear panel to return.
    if (UIManager* ui = UIManager::Instance())
        if (!ui->IsShowPanel(EUIPanelType::AllStageClear) && !ui->IsShowPanel(EUIPanelType::Rebirth))
            ui->ShowPanel(EUIPanelType::AllStageClear);
}
