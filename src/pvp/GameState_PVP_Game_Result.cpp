/*
 * Reports the finished match to the server, shows its outcome and then moves on. Enter starts one
 * routine according to the league type; it picks the best weapon, closes the match in PVPData,
 * repeats the request until the status is 1, opens the result panel and calls Complete. The normal
 * league also credits gems and honour on the way, which the knockout routine does not do. OnEvent
 * and Complete share two flags, and whichever of them comes second changes the state. Meanwhile
 * the tick methods keep the battle managers running behind the panel.
 */
#include "pvp/GameState_PVP_Game_Result.h"

#include <optional>
#include <string>
#include <utility>

#include "battle/HeroManager.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "pvp/PVPData.h"
#include "pvp/UIPanel_PVP_Game_Enter.h"
#include "pvp/UIPanel_PVP_Game_Result.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Result.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"

using Msg = ObserverSystem::EType;

namespace {

constexpr int32_t kLossGemKey = 101616;
constexpr int32_t kLossHonorKey = 101617;

// One box per refusal; the next attempt waits for the player to close it.
engine::Routine WaitForErrorBox(int32_t status) {
    // The flag is shared because the box's callback may outlive this routine. The wait can use a
    // bare pointer, as the local variable keeps the flag alive until the wait is over.
    auto closed = std::make_shared<bool>(false);
    RoadUI::ShowMessageBox(WebClient::kErrorCode + std::to_string(status), [closed] { *closed = true; });
    co_await engine::WaitUntil([flag = closed.get()] { return *flag; });
}

bool IsBoxShown() {
    UIManager* ui = UIManager::Instance();
    // Without a UI manager the answer is false, so a wait on this box ends instead of hanging.
    return ui && ui->IsShowPanel(EUIPanelType::MessageBox);
}

}  // namespace

void GameState_PVP_Game_Result::MatchReward(bool isWin, int32_t tier, int64_t& gem, int64_t& honor) {
    // A loss pays the same two table amounts at every tier; the tier matters only for a win.
    if (!isWin) {
        gem = _101_global_value::Value1(kLossGemKey);
        honor = _101_global_value::Value1(kLossHonorKey);
        return;
    }
    UIPanel_PVP_Game_Enter::WinReward(tier, gem, honor);
}

void GameState_PVP_Game_Result::OnInited() {
    _gameData = &GameData::Instance();
    _pvpData = &_gameData->pPVPData();
    _weaponData = &_gameData->pWeaponData();
}

void GameState_PVP_Game_Result::Enter(const FSMParams& parameters) {
    _pvpType = parameters.empty() ? EPVPType::NormalLeague : std::any_cast<EPVPType>(parameters.at(0));
    // A missing second parameter counts as a loss.
    _isWin = parameters.size() > 1 && std::any_cast<bool>(parameters.at(1));
    ObserverSystem::Handler::RegListner(this, Msg::OnBtnClosePVPResult);
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
    }
    // Both flags are cleared before a routine starts. Values left from an earlier match would let
    // the state leave before the new report is done or the new result is closed.
    _isUIResultClose = false;
    _isUpdateComplete = false;
    SoundManager::Instance()->PlaySFX(_isWin ? SoundManager::ESFX::PVP_Win : SoundManager::ESFX::PVP_Lose);
    if (_pvpType == EPVPType::NormalLeague)
        engine::StartRoutine(this, CoUpdateNormalLeague(),
                             {.name = "GameState_PVP_Game_Result.CoUpdateNormalLeague"});
    else if (_pvpType == EPVPType::KnockoutStage)
        engine::StartRoutine(this, CoUpdateKnockoutStage(),
                             {.name = "GameState_PVP_Game_Result.CoUpdateKnockoutStage"});
}

void GameState_PVP_Game_Result::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type != Msg::OnBtnClosePVPResult) return;
    _isUIResultClose = true;
    // If the player closes the result first, the flag is only remembered and Complete makes the
    // change later.
    if (_isUpdateComplete) pFsm()->ChangeState(EGameState::PVP_Game_Next, true, {_pvpType});
}

void GameState_PVP_Game_Result::BestWeapon(std::shared_ptr<WeaponInfo>& weapon, int64_t& damage) const {
    // Both outputs are set at once, so a loss returns no weapon and 0 damage. After a win the
    // weapon can still be null, when the best index has no equip, while the damage is kept.
    weapon = nullptr;
    damage = 0;
    if (!_isWin) return;
    int32_t index = 0;
    _pvpData->GetWeaponBestInfo(index, damage);
    if (EquipInfo* equip = _weaponData->GetEquip(index)) weapon = equip->pWeapon();
}

void GameState_PVP_Game_Result::Complete() {
    // Counterpart of the check in OnEvent. With the panel still open, nothing happens here beyond
    // setting the flag, and the later close event changes the state.
    const bool isClosed = _isUIResultClose;
    _isUpdateComplete = true;
    if (isClosed) pFsm()->ChangeState(EGameState::PVP_Game_Next, true, {_pvpType});
}

engine::Routine GameState_PVP_Game_Result::CoUpdateNormalLeague() {
    std::shared_ptr<WeaponInfo> best;
    int64_t bestDamage = 0;
    // Read before OnEndGame is called on the same PVPData, so the shown weapon and damage do not
    // depend on what that call changes.
    BestWeapon(best, bestDamage);
    _pvpData->OnEndGame();

    // The same outcome and crypto go out again until the server accepts them.
    std::pair<int32_t, int32_t> answer{0, 0};
    while (true) {
        WebClient* client = WebClient::Instance();
        if (!client) co_return;
        // Each attempt gets its own holder, so a late reply to an earlier request cannot be taken
        // for the current one. The callback shares ownership and can still write if the routine is
        // gone.
        auto got = std::make_shared<std::optional<std::pair<int32_t, int32_t>>>();
        client->ClearPVPNor(_isWin, [got](int32_t status, int32_t ratingAdd) { *got = {status, ratingAdd}; });
        co_await engine::WaitUntil([flag = got.get()] { return flag->has_value(); });
        answer = **got;
        // Status 1 is the acceptance. With any other status the player must close the error box
        // before the loop sends again.
        if (answer.first == 1) break;
        co_await WaitForErrorBox(answer.first);
    }

    // Everything from here on stands after the loop, so three refused attempts followed by an
    // accepted one still count one quest play and pay one reward.
    _gameData->pQuestData().Process(QuestData::EQuestType::Pvp_Play, 1);
    int64_t gem = 0, honor = 0;
    // The tier is read after the server has accepted the report, not before the match was sent.
    MatchReward(_isWin, _pvpData->pNorInfo().pTier(), gem, honor);
    // Saturating addition stops at the 64-bit limit, where a plain sum would overflow. Honour and
    // gems are both added this way.
    _gameData->SetHonorPoint(engine::num::SaturatingAdd(_gameData->GetHonorPoint(), honor));
    _gameData->SetGem(engine::num::SaturatingAdd(_gameData->GetGem(), gem));
    // The events carry the amount earned in this match, not the new balance.
    engine::services::Analytics::LogEvent(
        "earn_virtual_currency",
        {{"virtual_currency_name", std::string("Gem")}, {"value", gem}, {"source", std::string("PVPNor")}});
    engine::services::Analytics::LogEvent("earn_virtual_currency",
                                          {{"virtual_currency_name", std::string("HonorPoint")},
                                           {"value", honor},
                                           {"source", std::string("PVPNor")}});

    if (UIManager* ui = UIManager::Instance())
        if (auto* panel =
                dynamic_cast<UIPanel_PVP_Game_Result*>(ui->ShowPanel(EUIPanelType::PVP_Game_Result)))
            panel->Init(_isWin, answer.second, honor, gem, best, bestDamage);
    // Comes last, because it may leave the state at once if the close event has already arrived.
    Complete();
}

engine::Routine GameState_PVP_Game_Result::CoUpdateKnockoutStage() {
    std::shared_ptr<WeaponInfo> best;
    int64_t bestDamage = 0;
    BestWeapon(best, bestDamage);
    _pvpData->OnEndGame();

    const bool isWin = _isWin;
    while (true) {
        WebClient* client = WebClient::Instance();
        if (!client) co_return;
        auto got = std::make_shared<std::optional<int32_t>>();
        // The callback captures the outcome by value and does not touch this object. It writes the
        // status last, so the listeners have been told before the routine goes on.
        client->KnockoutStage_Process_Game(isWin, [got, isWin](int32_t status) {
            GameOption::_knockoutstage_show_win_effect = isWin;
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
            *got = status;
        });
        co_await engine::WaitUntil([flag = got.get()] { return flag->has_value(); });
        if (**got == 1) break;
        // The request shows its own "ERROR CODE : " box; the next attempt waits until it is closed.
        co_await engine::NextFrame();
        // The frame waited before this gives the box time to appear. Checked at once, the box
        // might not be up yet and the request would be repeated without the player's consent.
        co_await engine::WaitWhile([] { return IsBoxShown(); });
    }

    ShowKnockoutResult(best, bestDamage);
    Complete();
}

void GameState_PVP_Game_Result::ShowKnockoutResult(const std::shared_ptr<WeaponInfo>& weapon,
                                                   int64_t bestDamage) {
    if (UIManager* ui = UIManager::Instance())
        if (auto* panel = dynamic_cast<UIPanel_PVP_KnockoutStage_Result*>(
                ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Result)))
            panel->Init(_isWin, weapon, bestDamage);
}

// The opening hours are tested only while the received flag is set, so clearing it happens once.
void GameState_PVP_Game_Result::Tick() {
    _gameData->Tick();
    if (auto* m = HeroManager::Instance()) m->Tick();
    if (auto* m = MonsterManager::Instance()) m->Tick();
    if (auto* m = ProjectileManager::Instance()) m->Tick();
    if (auto* m = MapObjectManager::Instance()) m->Tick();
    // Hours that close during the match end the mode after it.
    if (_pvpData->pIsRecvData() && !PVPData::IsOpeningHours(_gameData->pRemainTimeOfToday()))
        _pvpData->pIsRecvData(false);
}

void GameState_PVP_Game_Result::Tick_Slow() {
    _gameData->Tick_Slow();
    if (auto* m = HeroManager::Instance()) m->Tick_Slow();
    if (auto* m = MonsterManager::Instance()) m->Tick_Slow();
}

void GameState_PVP_Game_Result::Tick_Sec1() {
    _gameData->Tick_Sec1();
}

void GameState_PVP_Game_Result::Tick_Min1() {
    _gameData->Tick_Min1();
}

// Unlike in the fight, no winner is looked for here and the camera is not moved.
void GameState_PVP_Game_Result::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* m = MonsterManager::Instance()) m->LateTick();
    if (auto* m = ProjectileManager::Instance()) m->LateTick();
    if (auto* m = MapObjectManager::Instance()) m->LateTick();
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();
}
