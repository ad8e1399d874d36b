#include "app/GameState_Enter.h"

#include "app/AppInitializer.h"
#include "engine/base/Log.h"
#include "engine/scene/Ref.h"
#include "state/GameData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/model/UIPanel_WeaponGenerator.h"

void GameState_Enter::Enter(const FSMParams& parameters) {
    (void)parameters;
    _gameData = &GameData::Instance();
    _isInitDone = false;
    engine::StartRoutine(this, CoEnter(), {.name = "GameState_Enter.CoEnter"});
}

engine::Routine GameState_Enter::CoEnter() {
    // The initialization may outlive this state; the reference reads as none then.
    AppInitializer::Instance().InitGame(
        [self = engine::Ref<GameState_Enter>(this)](float percent, const std::string&) {
            if (GameState_Enter* state = self.Get(); state != nullptr && percent == 1.0f)
                state->_isInitDone = true;
        });
    while (!_isInitDone) co_await engine::NextFrame();
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->ShowPanel(EUIPanelType::Main));
        if (UIPanel_Main* main = _uiMain.Get()) main->Init();
    }
    engine::log::Info("game scene: entered, player " + std::to_string(_gameData->GetPlayerID()) +
                      " at stage " + std::to_string(_gameData->GetStageCur()));
}

void GameState_Enter::Tick() {
    if (_gameData != nullptr) _gameData->Tick();
}

void GameState_Enter::Tick_Slow() {
    if (_gameData != nullptr) _gameData->Tick_Slow();
}

void GameState_Enter::LateTick() {
    if (UIPanel_Main* main = _uiMain.Get()) main->LateTick();
    if (UIManager* ui = UIManager::Instance())
        if (auto* anvil =
                dynamic_cast<UIPanel_WeaponGenerator*>(ui->FindPanel(EUIPanelType::WeaponGenerator)))
            anvil->LateTick();
}
