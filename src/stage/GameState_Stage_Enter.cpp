/*
 * Carries the game into a stage and sets up the field for the fight. Enter reads its five
 * parameters and starts CoProcess, which after a clear rolls the stage jump, pays for the stages
 * skipped and records the progress, then builds the map, the portal and the heroes. The routine
 * can span frames, so requests for other modes that reach OnEvent meanwhile are parked. Both ends
 * of the routine go through Finish, where a parked request takes precedence over the planned
 * state. The data pointers set in OnInited are used unchecked throughout, so it has to run first.
 */
#include "stage/GameState_Stage_Enter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "battle/BattleManager.h"
#include "battle/Buff_AB.h"
#include "battle/CameraManager.h"
#include "battle/Hero.h"
#include "battle/HeroInfo.h"
#include "battle/HeroManager.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/MapObjectManager.h"
#include "battle/Monster.h"
#include "battle/MonsterInfo.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "battle/Status.h"
#include "core/BuildSettings.h"
#include "core/ChanceCalculator.h"
#include "core/EPVPType.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "progression/AbilityData.h"
#include "progression/ExhibitionData.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "relics/WeaponAbilityManager.h"
#include "stage/StageRewards.h"
#include "stage/UICom_StageClear_Jumping.h"
#include "stage/UIPanel_StageClear.h"
#include "stage/UIPanel_StageJump.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/_101_global_value.h"
#include "tables/_104_enemy.h"
#include "tables/_105_stage.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponManager.h"

namespace num = engine::num;
using Msg = ObserverSystem::EType;

using stage_rewards::F;
using stage_rewards::G;

namespace {

constexpr const char* kSource = "GameState_Stage_Enter.CoProcess";

// The variant keeps each amount in its own kind: soul goes out as a whole number, gold as the
// exact double before truncation.
void LogEarn(const char* currency, std::variant<std::string, int64_t, double> value) {
    engine::services::Analytics::LogEvent("earn_virtual_currency",
                                          {{"virtual_currency_name", std::string(currency)},
                                           {"value", std::move(value)},
                                           {"source", std::string(kSource)}});
}

template <class T>
T Param(const FSMParams& parameters, size_t index) {
    // The callers always build the array; a wrong kind is their fault and is thrown.
    return std::any_cast<T>(parameters.at(index));
}

}  // namespace

int64_t GameState_Stage_Enter::SkippedStageSoul(int32_t stage) {
    const AbilityData& ability = GameData::Instance().pAbilityData();
    return stage_rewards::StageSoul(stage, {WeaponManager::GetEquipSoulGetRate(), ability.GetSoulGetRate()});
}

// Nothing is rolled here: the box chance is multiplied in as a weight, so the same stage and rates
// give the same gold. If 101033, 101034 and 101035 held 10, 2 and 100, stage 20 would have a base
// of 10 + 400 / 100 = 14; a gold rate of 0.5 makes that 21, before the box factor.
double GameState_Stage_Enter::SkippedStageGold(int32_t stage) {
    const AbilityData& ability = GameData::Instance().pAbilityData();
    const int64_t divisor = G(101035);
    const double power = std::pow(static_cast<double>(stage), static_cast<double>(G(101034)));
    // A divisor of 0 drops the growing part instead of dividing by it.
    const double base =
        static_cast<double>(G(101033)) + (divisor == 0 ? 0.0 : power / static_cast<double>(divisor));
    const double box =
        static_cast<double>(F(101703)) +
        static_cast<double>(ability.GetTresureBoxChance()) *
            (static_cast<double>(F(101704)) * static_cast<double>(ability.GetGoldBoxJackpotChance()) + 1.0) *
            static_cast<double>(ability.GetGoldBoxRate());
    return base * (static_cast<double>(ability.GetGoldGetRate()) + 1.0) * box;
}

int64_t GameState_Stage_Enter::MonsterGold(int32_t stage) {
    return stage_rewards::MonsterGold(stage);
}

// Milestone 10 gives "services.attribution.event_stage_10", the setting CoProcess looks up for the
// event token.
std::string GameState_Stage_Enter::MilestoneSetting(int32_t milestone) {
    return "services.attribution.event_stage_" + std::to_string(milestone);
}

void GameState_Stage_Enter::OnInited() {
    _gameData = &GameData::Instance();
    _syncData = &_gameData->pSyncData();
    _weaponData = &_gameData->pWeaponData();
    _abilityData = &_gameData->pAbilityData();
    _exhibitionData = &_gameData->pExhibitionData();
    _missionData = &_gameData->pMissionData();
}

void GameState_Stage_Enter::Enter(const FSMParams& parameters) {
    for (Msg type : {Msg::DoEnterMaze, Msg::DoEnterMine, Msg::DoEnter_PVP_NormalLeague,
                     Msg::DoEnter_PVP_KnockoutStage, Msg::DoEnter_PVP_Championship, Msg::DoEnter_Infinity})
        ObserverSystem::Handler::RegListner(this, type);
    _isFadeOut = Param<bool>(parameters, 0);
    _isFadeIn = Param<bool>(parameters, 1);
    _isNext = Param<bool>(parameters, 2);
    _isChangeMapResource = Param<bool>(parameters, 3);
    // any_cast wants the exact type, so this entry must hold a float; a double would throw.
    _playTime = Param<float>(parameters, 4);
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
    }
    _gameData->SetContentType(EContentType::Stage);
    // A mode parked during an earlier entry must not carry over, and an earlier routine still
    // running would change the stage a second time beside the new one.
    _pendingMode.reset();
    engine::routine::Stop(_process);
    _process = engine::StartRoutine(this, CoProcess(), {.name = "GameState_Stage_Enter.CoProcess"});

    const std::string rebirths = "MaxRebirth";
    if (_isNext)
        engine::services::Analytics::LogEvent("level_up", {{"level", int64_t{_gameData->GetStageCur()}},
                                                           {"character", _gameData->GetPlayerName()},
                                                           {"virtual_currency_name", rebirths},
                                                           {"value", int64_t{_gameData->GetRebirthCount()}}});
    engine::services::Analytics::LogEvent("level_start", {{"level", int64_t{_gameData->GetStageCur()}},
                                                          {"virtual_currency_name", rebirths},
                                                          {"value", int64_t{_gameData->GetRebirthCount()}}});
}

// Turns a request into a target state with its parameters. While the routine runs the request is
// only parked, since leaving halfway could count the stage without building its field; a later
// request replaces the one parked before. A maze message that does not cast leaves mode empty and
// is dropped.
void GameState_Stage_Enter::OnEvent(const ObserverSystem::Msg::Base& msg) {
    namespace M = ObserverSystem::Msg;
    std::optional<PendingMode> mode;
    switch (msg._type) {
        case Msg::DoEnterMaze:
            if (const auto* maze = msg.As<M::DoEnterMaze>())
                mode = PendingMode{EGameState::Maze_Enter, {maze->_mazeItem}};
            break;
        case Msg::DoEnterMine:
            mode = PendingMode{EGameState::Mine_Enter, {}};
            break;
        case Msg::DoEnter_PVP_NormalLeague:
            mode = PendingMode{EGameState::PVP_Enter, {EPVPType::NormalLeague}};
            break;
        case Msg::DoEnter_PVP_KnockoutStage:
            mode = PendingMode{EGameState::PVP_Enter, {EPVPType::KnockoutStage}};
            break;
        case Msg::DoEnter_PVP_Championship:
            mode = PendingMode{EGameState::PVP_Enter, {EPVPType::Championship}};
            break;
        case Msg::DoEnter_Infinity:
            mode = PendingMode{EGameState::Infinity_Enter, {}};
            break;
        default:
            return;
    }
    if (!mode) return;
    if (_isProcessing) {
        _pendingMode = std::move(mode);
        return;
    }
    pFsm()->ChangeState(mode->state, true, mode->parameters);
}

// The flag drops before the state changes, so a request arriving from then on is acted on
// directly. A parked mode wins over next, even over Stage_Finished, and is moved out and cleared
// first so that it cannot be used again.
void GameState_Stage_Enter::Finish(EGameState next, const FSMParams& parameters) {
    _isProcessing = false;
    if (_pendingMode) {
        PendingMode mode = std::move(*_pendingMode);
        _pendingMode.reset();
        pFsm()->ChangeState(mode.state, true, mode.parameters);
        return;
    }
    pFsm()->ChangeState(next, true, parameters);
}

engine::Routine GameState_Stage_Enter::CoProcess() {
    _isProcessing = true;
    if (MonsterManager* monsters = MonsterManager::Instance()) monsters->OnStopStage();
    int32_t jumpBuffBonus = 0;
    // A last stage below 1 skips the clamp, because std::clamp needs its lower bound no higher
    // than the upper one. With 500 as the last stage, a saved 620 becomes 500 and a saved 0
    // becomes 1.
    const int32_t lastStage = _gameData->GetLastStage();
    // A downloaded stage past the table's last row would find no row to build.
    if (lastStage >= 1 && (_gameData->GetStageCur() > lastStage || _gameData->GetStageCur() < 1)) {
        engine::log::Warning("stage " + std::to_string(_gameData->GetStageCur()) + " is outside 1.." +
                             std::to_string(lastStage) + "; clamped");
        _gameData->SetStageCur(std::clamp(_gameData->GetStageCur(), 1, lastStage));
    }

    if (_isNext) {
        SoundManager::Instance()->PlaySFX(SoundManager::ESFX::ClearStage);
        if (MonsterManager* monsters = MonsterManager::Instance()) {
            // Dying can take a monster off the list; walk a copy, first to last.
            const std::vector<Monster*> alive = monsters->pMonsters();
            for (Monster* monster : alive)
                if (monster) monster->DoDie();
        }
        UIManager* ui = UIManager::Instance();
        auto* panel =
            ui ? dynamic_cast<UIPanel_StageClear*>(ui->ShowPanel(EUIPanelType::StageClear)) : nullptr;
        const auto clearTime = num::TruncToInt32(std::floor(_playTime));
        using EEffect = UICom_StageClear_Jumping::EEffectType;
        if (_abilityData->GetJump_buffCount() < 1) {
            if (panel) panel->Init(clearTime, false, 0, EEffect::Normal);
        } else {
            // A step from the save or the server may lie outside the eight marbles.
            const int32_t step =
                std::clamp(_abilityData->GetJump_step(), 0, UICom_StageClear_Jumping::kMarbleCount - 1);
            EEffect effect = EEffect::Normal;
            // Steps 0 to 6 only move one marble on; step 7 makes the roll and starts again at 0
            // whatever the outcome. A saved step of 12 is clamped to 7 and so rolls at once. The
            // panel gets the step as it was before the move.
            if (step <= 6) {
                _abilityData->SetJump_Setp(step + 1);
            } else {
                if (ChanceCalculator::IsSuccess(_abilityData->GetJump_chance())) {
                    jumpBuffBonus = kJumpBuffBonus;
                    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::Jumping);
                    effect = EEffect::Success;
                } else {
                    effect = EEffect::Failed;
                }
                _abilityData->SetJump_Setp(0);
            }
            if (panel) panel->Init(clearTime, true, step, effect);
        }
    }

    // Clearing the last stage sets a flag that sends later entries straight here as long as it
    // stands. This exit comes before the fade and the rewards, so the stage number stays and no
    // stage change is announced.
    if (_gameData->pIsStageFinish() || (_isNext && _gameData->GetStageCur() >= lastStage)) {
        _gameData->pIsStageFinish(true);
        engine::log::Info("stage: the last stage " + std::to_string(_gameData->GetStageCur()) + " cleared");
        Finish(EGameState::Stage_Finished, {});
        co_return;
    }

    HeroManager* heroes = HeroManager::Instance();
    if (_isFadeOut) {
        if (CameraManager* camera = CameraManager::Instance()) camera->DoFadeOut(kFadeOutSeconds);
        // Counts unscaled time, so the game speed does not alter the fade's length, and idle
        // heroes are set walking again every frame until it ends.
        float fade = 0;
        while (true) {
            if (heroes)
                for (Hero* hero : heroes->pHeros())
                    if (hero && hero->IsIdle()) hero->ChangeStateToForward();
            co_await engine::NextFrame();
            fade += engine::Time::unscaledDeltaTime();
            if (fade >= kFadeOutSeconds) break;
        }
        // Frames have passed since the pointer was taken, so it is fetched again for the spawning
        // below.
        heroes = HeroManager::Instance();
    }

    const int32_t stageBefore = _gameData->GetStageCur();
    if (_isNext) {
        // Without luck n is 1, the next stage. If the first two rolls succeed and the third fails,
        // n is 11 + 5 = 16 and the panel is told 15, the stages gained beyond the usual one; a
        // marble bonus comes on top.
        int32_t n = jumpBuffBonus;
        n += ChanceCalculator::IsSuccess(_abilityData->GetStageJumpChance_10()) ? 11 : 1;
        n += ChanceCalculator::IsSuccess(_abilityData->GetStageJumpChance_5()) ? 5 : 0;
        n += ChanceCalculator::IsSuccess(_abilityData->GetStageJumpChance_1()) ? 1 : 0;
        if (n >= 2)
            if (UIManager* ui = UIManager::Instance())
                if (auto* jump = dynamic_cast<UIPanel_StageJump*>(ui->ShowPanel(EUIPanelType::StageJump)))
                    jump->Init(n - 1);
        const int32_t cur = stageBefore;
        // A jump of more than one stage stays within stages already reached. At stage 40 with best
        // 45 a roll of 16 is cut to 5; at stage 45 with best 45 it becomes 1, so a new best comes
        // one stage at a time.
        if (cur + n > _gameData->GetStageBest()) n = std::max(1, _gameData->GetStageBest() - cur);
        // The finish check above has turned back a clear of the last stage, which is what keeps
        // this cut from reaching 0.
        if (cur + n > lastStage) n = lastStage - cur;
        // Pays the stages passed over, neither the one just cleared nor the one arrived at: from
        // 40 with n = 5 these are 41 to 44, and with n = 1 there are none.
        for (int32_t k = 1; k < n; ++k) {
            const int32_t s = cur + k;
            const int64_t soul = SkippedStageSoul(s);
            _gameData->SetDropedSoul(num::SaturatingAdd(_gameData->GetDropedSoul(), soul));
            LogEarn("DropedSoul", soul);
            const double goldExact = SkippedStageGold(s);
            const int64_t gold = num::TruncToInt64(goldExact);
            _gameData->SetGold(num::SaturatingAdd(_gameData->GetGold(), gold));
            LogEarn("Gold", goldExact);
            _syncData->AddGold(gold);
            _syncData->AddDropedSoul(soul);
        }
        // Taken before the best is raised, since the milestone test needs both ends: going from 49
        // to 50 passes a milestone of 50 once, and clearing up to stage 50 again later does not.
        const int32_t bestBefore = _gameData->GetStageBest();
        _gameData->SetStageCur(cur + n);
        _gameData->SetStageAccum(num::SaturatingAdd(_gameData->GetStageAccum(), int64_t{n}));
        if (_gameData->GetStageBest() < _gameData->GetStageCur())
            _gameData->SetStageBest(_gameData->GetStageCur());
        _syncData->AddStage(n);
        _gameData->RefreshAccountLevel();
        _gameData->RefreshStageRank();
        // Each milestone reports once: when the best stage first reaches it.
        const int32_t bestAfter = _gameData->GetStageBest();
        for (int32_t m = kMilestoneStep; m <= kMilestoneLast; m += kMilestoneStep)
            if (bestBefore < m && m <= bestAfter)
                if (auto token = BuildSettings::Text(MilestoneSetting(m)))
                    engine::services::Attribution::TrackEvent(*token);
    }

    const int32_t current = _gameData->GetStageCur();
    // When the stage is entered without a clear both numbers are equal, so the mission gains 0
    // clears; a jump from 40 to 45 counts as 5.
    _exhibitionData->OnChangeStage(stageBefore, current);
    _gameData->pQuestData().OnChangeStage(stageBefore, current);
    if (stageBefore < current)
        _missionData->SetHardMissionProgress(Table_Enums::EQuestType::Stage_Best, _gameData->GetStageBest());
    _missionData->AddHardMissionProgress(Table_Enums::EQuestType::Stage_Clear, current - stageBefore);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeStage(stageBefore, current));
    // One line per run, so a long unattended session can be read back.
    if (_isNext)
        engine::log::Info("stage: " + std::to_string(stageBefore) + " cleared in " +
                          std::to_string(engine::num::TruncToInt32(std::floor(_playTime))) + " s, now " +
                          std::to_string(current) + " (best " + std::to_string(_gameData->GetStageBest()) +
                          ")");
    else
        engine::log::Info("stage: " + std::to_string(current) + " entered");

    // Only slots with a status but no weapon are touched. The maxima go in after Init, so they
    // replace whatever it leaves in hp and mp.
    for (EquipInfo& equip : _weaponData->pEquips()) {
        if (equip.pWeapon() || !equip.pStatusShared()) continue;
        Status& status = equip.pStatus();
        status.Init();
        status._hp = std::numeric_limits<int64_t>::max();
        status.pMp(std::numeric_limits<int64_t>::max());
    }

    if (InGameTextManager* texts = InGameTextManager::Instance()) texts->Clear();
    _gameData->SetMonsterGold(MonsterGold(current));
    if (BattleManager* battle = BattleManager::Instance()) battle->ClearSkillInfo();
    HeroInfo::InitSortingOrder();
    MonsterInfo::InitSortingOrder();
    const auto* row = _105_stage::GetItem(current);
    if (!row) engine::log::Error("_105_stage not found(key = " + std::to_string(current) + ")");
    Map* map = Map::Instance();
    if (map) map->Init(row, _isChangeMapResource);
    if (CameraManager* camera = CameraManager::Instance()) camera->InitPosition();
    SpawnPortal(current);

    // The refill follows SpawnPlayers, so that heroes that call puts on the field also start with
    // full hp and mp and fresh cooldowns.
    if (heroes) {
        heroes->SpawnPlayers(true);
        for (Hero* hero : heroes->pHeros()) {
            if (!hero) continue;
            if (Status* status = hero->pStatus()) {
                status->_hp = status->pHpMax_Cal();
                status->pMp(status->pMpMax_Cal());
            }
            hero->InitCoolTime();
        }
        heroes->pAutoSkillRemainTime_Ally(0);
    }
    InitOncePerFightFlags();
    WeaponAbilityManager::Apply_Abuff_OnStageStart();
    if (map) map->RefreshSortingLayerAndOrder();
    // Sent once map, portal and heroes have been set up, so listeners find the field complete.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnStartStage());
    if (_isFadeIn)
        if (CameraManager* camera = CameraManager::Instance()) camera->DoFadeIn(kFadeInSeconds);
    // The routine does not wait for the fade in, so play can begin under it.
    Finish(EGameState::Stage_Play, {});
}

void GameState_Stage_Enter::SpawnPortal(int32_t stage) {
    MonsterManager* monsters = MonsterManager::Instance();
    if (!monsters) return;
    const auto* row = _105_stage::GetItem(stage);
    int64_t hp = 0, def = 0;
    if (row) {
        const int64_t level = int64_t{row->_key} - 1;
        const int64_t ratio = G(101044);
        // The strongest kind of the stage, the last one listed, sets the portal's figures; a
        // kind the enemy table lacks is passed over, and with none the portal keeps 0 and 0,
        // so the party still has to strike it down.
        for (auto it = row->_mon.rbegin(); it != row->_mon.rend(); ++it) {
            if (*it == 0) continue;
            const auto* enemy = _104_enemy::GetItem(*it);
            if (!enemy) {
                engine::log::Error("_104_enemy not found(key = " + std::to_string(*it) +
                                   ") for the portal of stage " + std::to_string(stage));
                continue;
            }
            // For key 11 the level is 10: with an _hp_ratio of 5, an _hp of 100 and a 101044 value
            // of 3 the portal gets (5 * 10 + 100) * 3 = 450. Stage 1 has level 0 and so uses the
            // plain hp times that value. Saturation keeps very large figures at the limit instead
            // of letting them overflow.
            hp = num::SaturatingMul(
                num::SaturatingAdd(num::SaturatingMul(enemy->_hp_ratio, level), int64_t{enemy->_hp}), ratio);
            // Defence takes no such factor: an _ac of 20 with an _ac_ratio of 0.25 at level 10
            // adds 2.5, floored to 2, giving 22.
            def = num::SaturatingAdd(
                int64_t{enemy->_ac},
                num::TruncToInt64(std::floor(static_cast<float>(level) * enemy->_ac_ratio)));
            break;
        }
    }
    monsters->Spawn_Portal(ETeamType::Enemy, hp, def, -1);
}

// The frames of the fade out pass under this state, so heroes, monsters and projectiles have to be
// ticked here too. Each manager is checked because it may be absent.
void GameState_Stage_Enter::Tick() {
    _gameData->Tick();
    if (auto* m = HeroManager::Instance()) m->Tick();
    if (auto* m = MonsterManager::Instance()) m->Tick();
    if (auto* m = ProjectileManager::Instance()) m->Tick();
    if (auto* m = MapObjectManager::Instance()) m->Tick();
}

void GameState_Stage_Enter::Tick_Slow() {
    _gameData->Tick_Slow();
    if (auto* m = HeroManager::Instance()) m->Tick_Slow();
    if (auto* m = MonsterManager::Instance()) m->Tick_Slow();
}

void GameState_Stage_Enter::Tick_Sec1() {
    _gameData->Tick_Sec1();
}

void GameState_Stage_Enter::Tick_Min1() {
    _gameData->Tick_Min1();
}

// The camera follows after the heroes have done their late work, so it aims at where they ended
// this frame; the two panels come last.
void GameState_Stage_Enter::LateTick() {
    if (auto* m = BattleManager::Instance()) m->LateTick();
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* m = MonsterManager::Instance()) m->LateTick();
    if (auto* m = ProjectileManager::Instance()) m->LateTick();
    if (auto* m = MapObjectManager::Instance()) m->LateTick();
    if (auto* m = CameraManager::Instance()) m->FollowHero();
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();
}
