/*
 * Carries out a rebirth in two stages. Enter reads the price and the reward, locks touch input,
 * pauses the game and starts a routine that plays the escape and the fade. DoRebirth then settles
 * the currencies, resets the run's progress and moves on to the entry state. Exit releases the
 * lock and the pause that Enter took.
 */
#include "stage/GameState_Stage_Rebirth.h"

#include <any>
#include <memory>
#include <string>

#include "battle/CameraManager.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "quests/QuestData.h"
#include "stage/StageRewards.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

// The cast matches the exact type only: a plain int in the slot is logged as an error and read as
// 0, just like a missing parameter.
int64_t Int64Param(const FSMParams& parameters, size_t index) {
    if (index < parameters.size())
        if (const auto* value = std::any_cast<int64_t>(&parameters[index])) return *value;
    engine::log::Error("GameState_Stage_Rebirth.Enter: parameter " + std::to_string(index) +
                       " is not a 64-bit integer");
    return 0;
}

// Other weapon kinds and empty slots give a null cast and are left alone.
void ResetGoldLevel(const std::shared_ptr<WeaponInfo>& weapon) {
    if (auto* ego = dynamic_cast<WeaponInfo_Ego*>(weapon.get())) ego->SetLevelGold(0);
}

void LogCurrency(const char* event, const char* currency, int64_t value, int32_t stage) {
    engine::services::Analytics::LogEvent(event, {{"virtual_currency_name", std::string(currency)},
                                                  {"value", value},
                                                  {"source", std::string("Rebirth")},
                                                  {"level", static_cast<int64_t>(stage)}});
}

}  // namespace

void GameState_Stage_Rebirth::OnInited() {
    _gameData = &GameData::Instance();
}

void GameState_Stage_Rebirth::Enter(const FSMParams& parameters) {
    _needGemFor2X = Int64Param(parameters, 0);
    _soulTotal = Int64Param(parameters, 1);
    // Must be cleared on each entry, or a second rebirth in the same session would be refused by
    // DoRebirth.
    _isDone = false;
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
    }
    _gameData->pQuestData().Process(Table_Enums::EQuestType::Rebirth_Count, 1);
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::InGameTouchLock);
    if (TimeScaler* scaler = TimeScaler::Instance()) scaler->Pause(TimeScaler::EPauseOwnerType::Rebirth);
    StartRoutine(CoUpdate(), {.name = "GameState_Stage_Rebirth.CoUpdate"});
}

void GameState_Stage_Rebirth::Exit() {
    FSMState::Exit();
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::InGameTouchLock, true);
    if (TimeScaler* scaler = TimeScaler::Instance()) scaler->Resume(TimeScaler::EPauseOwnerType::Rebirth);
}

void GameState_Stage_Rebirth::Tick() {
    _gameData->Tick();
}
void GameState_Stage_Rebirth::Tick_Slow() {
    _gameData->Tick_Slow();
}
void GameState_Stage_Rebirth::Tick_Sec1() {
    _gameData->Tick_Sec1();
}
void GameState_Stage_Rebirth::Tick_Min1() {
    _gameData->Tick_Min1();
}

void GameState_Stage_Rebirth::LateTick() {
    if (UIPanel_Main* main = _uiMain.Get()) main->LateTick();
    if (UIPanel_WeaponGenerator* maker = _uiWeaponGenerator.Get()) maker->LateTick();
}

// Both waits use real time because Enter has paused the game. The reset comes after the fade, so
// the lane is emptied behind a dark screen.
engine::Routine GameState_Stage_Rebirth::CoUpdate() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::Rebirth);
    if (HeroManager* heroes = HeroManager::Instance())
        for (const auto& slot : heroes->pPlayers())
            if (Hero* hero = slot.Get()) hero->DoEscape();
    co_await engine::WaitForSecondsRealtime(kEscapeSeconds);
    if (CameraManager* camera = CameraManager::Instance()) camera->DoFadeOut(kFadeSeconds);
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    DoRebirth();
}

// Fade-out is off because CoUpdate has already darkened the screen; only the fade-in remains. The
// third value is false so that the entry doesn't count the rebirth as a cleared stage.
FSMParams GameState_Stage_Rebirth::EnterParameters() {
    return {false, true, false, true, 0.0f};
}

// Pays and resets at most once per entry: a second call returns false and changes nothing. With
// enterStage false the reset is done in full but the state stays.
bool GameState_Stage_Rebirth::DoRebirth(bool enterStage) {
    if (_isDone) return false;
    _isDone = true;
    GameData& game = *_gameData;
    // Read before the reset to stage 1, so the currency events below report the stage the player
    // had reached.
    const int32_t stage = game.GetStageCur();
    if (_needGemFor2X > 0) {
        game.SetGem(engine::num::SaturatingSub(game.GetGem(), _needGemFor2X));
        LogCurrency("spend_virtual_currency", "Gem", _needGemFor2X, stage);
    }
    // The reward goes to both the lifetime total and the spendable soul: with 500 and 20 held, a
    // reward of 300 gives 800 and 320.
    game.SetTotalSoul(engine::num::SaturatingAdd(game.GetTotalSoul(), _soulTotal));
    game.SetSoul(engine::num::SaturatingAdd(game.GetSoul(), _soulTotal));
    // The player's ranking row shows the total with this rebirth's soul in it.
    game.RefreshStageRankTotalSoul();
    game.SetDropedSoul(0);
    LogCurrency("earn_virtual_currency", "Soul", _soulTotal, stage);
    LogCurrency("earn_virtual_currency", "Rebirth", 1, stage);

    WeaponData& weapons = game.pWeaponData();
    // Carried and equipped weapons are walked separately; a weapon found in both is simply set to
    // 0 twice.
    for (const auto& weapon : weapons.pWeapons()) ResetGoldLevel(weapon);
    for (const auto& slot : weapons.pEquips()) ResetGoldLevel(slot.pWeapon());

    game.pSyncData().ClearGold();
    game.SetGold(0);
    game.SetStageCur(1);
    game.pIsStageFinish(false);
    game.pTresureBoxStage(0);
    game.SetRebirthCount(engine::num::SaturatingAdd(game.GetRebirthCount(), 1));

    if (Map* map = Map::Instance()) map->DespawnAll();
    WeaponManager::RefreshAll(true);
    // Sent after the values are reset and the weapons refreshed, so listeners see the state after
    // the rebirth.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRebirth());

    const int64_t reviewAt = stage_rewards::G(kReviewCountKey);
    const int64_t count = game.GetRebirthCount();
    // Asks at two successive counts: with a setting of 3, the third and fourth rebirths show the
    // panel, the second and fifth don't.
    if (!game.pIsReview() && reviewAt <= count && count <= engine::num::SaturatingAdd(reviewAt, int64_t{1}))
        if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::AskReview);

    // Comes last, since the entry state builds the lane from the stage and weapons reset above.
    if (FSMSystem<EGameState>* fsm = pFsm(); fsm && enterStage)
        fsm->ChangeState(EGameState::Stage_Enter, true, EnterParameters());
    return true;
}
