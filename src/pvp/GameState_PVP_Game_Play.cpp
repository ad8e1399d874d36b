/*
 * Drives a match frame by frame and settles who won. The tick methods forward to the game data and
 * the battle managers, and LateTick ends by calling Decide, which looks for a side without a
 * living hero or passes a new penalty step to ApplyPenalty. Giving up sets no result itself: it
 * kills the player's heroes and leaves the verdict to Decide. Once _isEnd is set, CoEnd plays the
 * freeze and slow motion, then hands the league type and the outcome to the result state. OnInited
 * has to come first, because the ticks use its pointers unchecked.
 */
#include "pvp/GameState_PVP_Game_Play.h"

#include <algorithm>

#include "battle/BattleManager.h"
#include "battle/CameraManager.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "battle/Status.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "pvp/PVPData.h"
#include "pvp/UIPanel_PVP_Game_HUD.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"

using Msg = ObserverSystem::EType;

namespace {

void SetSkillByPress(bool isAble) {
    if (UIManager* ui = UIManager::Instance())
        if (auto* formation = dynamic_cast<UIPanel_Formation*>(ui->ShowPanel(EUIPanelType::Formation)))
            formation->SetUseSkillAble(isAble);
}

// A slot whose reference is gone counts as dead, so an empty party gives false and Decide treats
// it as beaten.
template <class Slots>
bool AnyAlive(const Slots& slots) {
    for (const auto& slot : slots)
        if (const Hero* hero = slot.Get(); hero && !hero->IsDied()) return true;
    return false;
}

}  // namespace

void GameState_PVP_Game_Play::OnInited() {
    _gameData = &GameData::Instance();
    _pvpData = &_gameData->pPVPData();
}

void GameState_PVP_Game_Play::Enter(const FSMParams& parameters) {
    // No parameters means the normal league. The cast needs exactly an EPVPType; another stored
    // type, even a plain integer, throws std::bad_any_cast.
    _pvpType = parameters.empty() ? EPVPType::NormalLeague : std::any_cast<EPVPType>(parameters.at(0));
    ObserverSystem::Handler::RegListner(this, Msg::OnDamage);
    ObserverSystem::Handler::RegListner(this, Msg::OnBtnPVPExit);
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
    }
    SetSkillByPress(true);
    if (auto* battle = BattleManager::Instance()) battle->ClearSkillInfo();
    // Must be reset on each entry: a leftover _isEnd would stop LateTick from ever calling Decide,
    // and a leftover penalty step could hide the new match's first one.
    _isEnd = false;
    _isWin = false;
    _penaltyStep = 0;
}

void GameState_PVP_Game_Play::Exit() {
    FSMState::Exit();
    SetSkillByPress(false);
    if (UIManager* ui = UIManager::Instance())
        if (auto* hud = dynamic_cast<UIPanel_PVP_Game_HUD*>(ui->FindPanel(EUIPanelType::PVP_Game_HUD)))
            hud->OnEndGame();
    SoundManager::Instance()->StopMusic(1.0f);
}

void GameState_PVP_Game_Play::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case Msg::OnDamage: {
            const auto* hit = msg.As<ObserverSystem::Msg::OnDamage>();
            HeroManager* heroes = HeroManager::Instance();
            // A caster that is not found among the players adds nothing to the damage count.
            if (!hit || !heroes) break;
            if (Hero* caster = heroes->GetPlayer_WithUniqueKey(hit->_casterUniqueKey))
                _pvpData->AddPlayDamage(caster->pEquipIndex(), hit->_damage_2);
            break;
        }
        case Msg::OnBtnPVPExit:
            GiveUp();
            break;
        default:
            break;
    }
}

void GameState_PVP_Game_Play::GiveUp() {
    HeroManager* heroes = HeroManager::Instance();
    if (!heroes) return;
    // The dead are skipped, so DoDie is not run a second time on a fallen hero.
    for (auto& slot : heroes->pPlayers())
        if (Hero* hero = slot.Get(); hero && !hero->IsDied()) hero->DoDie(false, false);
}

void GameState_PVP_Game_Play::ApplyPenalty(int32_t step) {
    static constexpr int32_t kKeys[kPenaltyStepMax] = {101631, 101632, 101633, 101634};
    if (step < 1 || step > kPenaltyStepMax) return;
    HeroManager* heroes = HeroManager::Instance();
    if (!heroes) return;
    const float rate = _101_global_value::Value2(kKeys[step - 1]);
    // Odd steps hit attack and even steps hit HP: step 3 reads key 101633 as an attack rate, step
    // 4 reads 101634 as an HP rate.
    const bool isAttack = step % 2 == 1;
    for (Hero* hero : heroes->pHeros()) {
        Status* status = hero ? hero->pStatus() : nullptr;
        if (!status) continue;
        if (isAttack) {
            status->pAttPenaltyRate(rate);
        } else {
            status->pHpPenaltyRate(rate);
            // The rate is stored before the maximum is read. HP above that maximum is cut and
            // lower HP stays: with a maximum of 800, 900 becomes 800 and 500 remains 500.
            status->_hp = std::min(status->_hp.value(), status->pHpMax_Cal());
        }
    }
}

void GameState_PVP_Game_Play::Decide() {
    HeroManager* heroes = HeroManager::Instance();
    if (!heroes) return;
    // The opponent's side first: both parties falling in one frame is a win.
    if (!AnyAlive(heroes->pPVPEnemies())) {
        _isEnd = true;
        _isWin = true;
    } else if (!AnyAlive(heroes->pPlayers())) {
        _isEnd = true;
        _isWin = false;
    }
    if (_isEnd) {
        // LateTick calls Decide only while _isEnd is false, so the routine starts once per match.
        engine::StartRoutine(this, CoEnd(), {.name = "GameState_PVP_Game_Play.CoEnd"});
        return;
    }
    // The remembered step makes a penalty run when the step changes, not on every frame.
    if (_pvpData->pPenaltyStep() != _penaltyStep) {
        _penaltyStep = _pvpData->pPenaltyStep();
        ApplyPenalty(_penaltyStep);
    }
}

engine::Routine GameState_PVP_Game_Play::CoEnd() {
    SoundManager::Instance()->StopMusic(0);
    TimeScaler* scaler = TimeScaler::Instance();
    if (scaler) scaler->Pause(TimeScaler::EPauseOwnerType::BossKill);
    // Real time is needed here, since the game clock has just been paused.
    co_await engine::WaitForSecondsRealtime(kEndFreezeSeconds);
    // The scaler is fetched again because it may have gone during the wait. Resume names the same
    // owner as Pause.
    if ((scaler = TimeScaler::Instance())) {
        scaler->Resume(TimeScaler::EPauseOwnerType::BossKill);
        scaler->Set_ForDuration_Slowly(kSlowTimeScale, 0, kSlowReturnSeconds);
    }
    co_await engine::WaitForSecondsRealtime(kEndSlowSeconds);
    // The order matters: the result state reads the type at index 0 and the win flag at index 1.
    pFsm()->ChangeState(EGameState::PVP_Game_Result, true, {_pvpType, _isWin});
}

void GameState_PVP_Game_Play::Tick() {
    _gameData->Tick();
    if (auto* m = HeroManager::Instance()) m->Tick();
    if (auto* m = MonsterManager::Instance()) m->Tick();
    if (auto* m = ProjectileManager::Instance()) m->Tick();
    if (auto* m = MapObjectManager::Instance()) m->Tick();
}

void GameState_PVP_Game_Play::Tick_Slow() {
    _gameData->Tick_Slow();
    if (auto* m = HeroManager::Instance()) m->Tick_Slow();
    if (auto* m = MonsterManager::Instance()) m->Tick_Slow();
}

void GameState_PVP_Game_Play::Tick_Sec1() {
    _gameData->Tick_Sec1();
}

void GameState_PVP_Game_Play::Tick_Min1() {
    _gameData->Tick_Min1();
}

void GameState_PVP_Game_Play::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* m = MonsterManager::Instance()) m->LateTick();
    if (auto* m = ProjectileManager::Instance()) m->LateTick();
    if (auto* m = MapObjectManager::Instance()) m->LateTick();
    if (auto* m = BattleManager::Instance()) m->LateTick();
    if (auto* m = CameraManager::Instance()) m->FollowHero();
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();
    // Runs after the managers, so deaths from this frame's updates are already counted.
    if (!_isEnd) Decide();
}
