/*
 * Runs an endless battle, stage after stage, as four states. The entry state builds the fight
 * behind a dark screen; stage entry readies a stage and tells the stage fight whether a boss was
 * spawned; a clear returns to stage entry, while an exit or a defeat leads to the result, which
 * reports the run and goes back to the ordinary stages. The states share the run's numbers through
 * InfinityData, so these must be written before a change of state. Sequences that span frames are
 * routines, running beside the tick methods.
 */
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/Buff_AB.h"
#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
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
#include "core/EContentType.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/base/Num.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "modes/ModeFrame.h"
#include "modes/infinity/GameState_Infinity_Enter.h"
#include "modes/infinity/GameState_Infinity_Result.h"
#include "modes/infinity/GameState_Infinity_Stage_Enter.h"
#include "modes/infinity/GameState_Infinity_Stage_Play.h"
#include "modes/infinity/InfinityData.h"
#include "modes/infinity/UIPanel_Infinity_Game.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "quests/QuestData.h"
#include "relics/WeaponAbilityManager.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "tables/Table_Enums.h"
#include "tables/_138_room_infinite.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/WeaponManager.h"

using EType = ObserverSystem::EType;
namespace M = ObserverSystem::Msg;

// Returns null when the table has no row at or below `stage`, so callers must check the result.
const _138_room_infinite::Values* InfinityStageRow(int32_t stage) {
    if (const auto* row = _138_room_infinite::GetItem(stage)) return row;
    // The mode is endless: past the table's last stage the last row repeats.
    const _138_room_infinite::Values* last = nullptr;
    // The list need not be sorted: the highest key not above `stage` wins. With keys 1 to 100,
    // stage 137 gets row 100, and a gap in the middle is filled by the row before it.
    for (const auto* row : _138_room_infinite::_list())
        if (row && row->_key <= stage && (!last || row->_key > last->_key)) last = row;
    return last;
}

namespace {

using mode_frame::FindPanels;
using mode_frame::HidePanel;
using mode_frame::LateTickPanels;
using mode_frame::ShowPanel;
using mode_frame::TickBattle;
using mode_frame::TickBattleSlow;

// Reads one state parameter, giving `fallback` when it is absent or holds another type. The type
// must match exactly: an int passed where a bool is read yields the fallback, with no conversion.
template <class T>
T Param(const FSMParams& parameters, size_t index, T fallback) {
    if (index >= parameters.size()) return fallback;
    const T* value = std::any_cast<T>(&parameters[index]);
    return value ? *value : fallback;
}

template <class Panel>
Panel* FindPanel(EUIPanelType type) {
    UIManager* ui = UIManager::Instance();
    return ui ? dynamic_cast<Panel*>(ui->GetPanel(type)) : nullptr;
}

// Chosen over the plain ShowPanel by its explicit template argument. The panel is shown even if
// the cast then fails and null is returned.
template <class Panel>
Panel* ShowPanel(EUIPanelType type) {
    UIManager* ui = UIManager::Instance();
    return ui ? dynamic_cast<Panel*>(ui->ShowPanel(type)) : nullptr;
}

bool IsShowPanel(EUIPanelType type) {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsShowPanel(type);
}

void FadeOut(float seconds) {
    if (UIManager* ui = UIManager::Instance()) ui->FadeOut(seconds, false);
}

void FadeIn(float seconds) {
    if (UIManager* ui = UIManager::Instance()) ui->FadeIn(seconds, false);
}

void PlaySFX(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

void DespawnAll() {
    if (auto* m = HeroManager::Instance()) m->DespawnAll();
    if (auto* m = MonsterManager::Instance()) m->DespawnAll();
    if (auto* m = ProjectileManager::Instance()) m->DespawnAll();
    if (auto* m = MapObjectManager::Instance()) m->DespawnAll();
    if (auto* m = DropItemManager::Instance()) m->DespawnAll();
    // The general sweep comes last, after the managers have dealt with the objects they track
    // themselves.
    if (ResourceManager* resources = ResourceManager::Instance()) resources->DespawnAllGbj();
}

UIPanel_Infinity_Game_HUD* Hud() {
    return FindPanel<UIPanel_Infinity_Game_HUD>(EUIPanelType::Infinity_Game_HUD);
}

// Each of the six places of both teams, own hero first.
template <class F>
void ForEachPlace(HeroManager* heroes, F&& f) {
    if (!heroes) return;
    for (size_t i = 0; i < HeroManager::kSlotCount; ++i) {
        // Both teams use the same index, so the own hero and the partner's hero of place 2 are
        // both handed 2. Empty places are skipped.
        if (Hero* hero = heroes->pPlayers()[i].Get()) f(hero, static_cast<int32_t>(i));
        if (Hero* hero = heroes->pInfinityPartners()[i].Get()) f(hero, static_cast<int32_t>(i));
    }
}

// An empty place counts as dead, so a partner team that was never spawned is all dead and cannot
// hold off a defeat.
bool AllDead(HeroManager::Heroes& heroes) {
    return std::all_of(heroes.begin(), heroes.end(), [](const engine::Ref<Hero>& h) {
        const Hero* hero = h.Get();
        return !hero || hero->IsDied();
    });
}

}  // namespace

// --- entry

void GameState_Infinity_Enter::OnInited() {
    _gameData = &GameData::Instance();
    _infinityData = &_gameData->pInfinityData();
    _abilityData = &_gameData->pAbilityData();
}

// The content type must be set before the routine reaches Build, whose weapon refresh depends on
// it. The run is started before the broadcast, so listeners find it already begun.
void GameState_Infinity_Enter::Enter(const FSMParams&) {
    FindPanels(_uiMain, _uiWeaponGenerator);
    _gameData->SetContentType(EContentType::Infinity);
    _infinityData->OnGameStart();
    ObserverSystem::Handler::Broadcast(M::OnInfinityEnter());
    StartRoutine(CoUpdate(), {.name = "GameState_Infinity_Enter.CoUpdate"});
}

// Locks touch first and unlocks it only once the fight is built, so the player cannot press
// anything during the switch.
engine::Routine GameState_Infinity_Enter::CoUpdate() {
    ShowPanel(EUIPanelType::TouchLock);
    if (GameBGMManager* bgm = GameBGMManager::Instance()) bgm->Stop();
    if (CameraManager* camera = CameraManager::Instance()) camera->DoFadeIn(0);
    FadeOut(kFadeSeconds);
    // Waits in real time for the screen to go dark, so the rebuild is hidden whatever the time
    // scale is.
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    Build();
    co_await engine::WaitForSecondsRealtime(kLoadedWait);
    HidePanel(EUIPanelType::TouchLock);
    FadeIn(kFadeSeconds);
    // False means this is no advance: Build has already spawned the monsters, so stage entry skips
    // the walk and the spawning.
    pFsm()->ChangeState(EGameState::Infinity_Stage_Enter, true, {false});
}

// Clears the old scene and sets up the new one within a single frame. The order matters: old
// objects go before new heroes come, and weapons are refreshed before the heroes' HP and MP are
// filled.
void GameState_Infinity_Enter::Build() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopMusic(kMusicFade);
        sound->PlayMusic(SoundManager::EMusic::Infinity_Play, true, 1.0f, kMusicFade);
    }
    if (UIPanel_Main* main = _uiMain.Get()) main->ShowMergeBeam(false);
    if (InGameTextManager* texts = InGameTextManager::Instance()) texts->Clear();
    DespawnAll();
    if (auto* collector = FindPanel<UIPanel_DropItemCollector>(EUIPanelType::DropItemCollector))
        collector->ClearDropItems();
    for (EUIPanelType type : {EUIPanelType::WorldMap, EUIPanelType::Infinity, EUIPanelType::MenuController,
                              EUIPanelType::HUD, EUIPanelType::QuartzCollector, EUIPanelType::Formation})
        HidePanel(type);
    if (UIPanel_Main* main = _uiMain.Get()) main->Hide(false);
    if (UIPanel_WeaponGenerator* maker = _uiWeaponGenerator.Get()) maker->Hide(false);
    // The content type is set: the partner's team buffs count, the gold levels do not.
    WeaponManager::RefreshAll(false);
    Map* map = Map::Instance();
    if (map) map->Init_Infinity();
    if (CameraManager* camera = CameraManager::Instance()) camera->InitPosition();
    if (HeroManager* heroes = HeroManager::Instance()) {
        heroes->SpawnPlayers(true);
        // A run without a partner is allowed and simply spawns no second team.
        if (const auto& partner = _infinityData->pPartner())
            heroes->SpawnInfinityPartners(partner->pWeapons(), partner->pEquipedSkins());
        for (Hero* hero : heroes->pHeros()) {
            if (!hero) continue;
            // Heroes start full: HP and MP are set to the calculated maximum, so nothing carries
            // over from the fight before.
            if (Status* status = hero->pStatus()) {
                status->_hp = status->pHpMax_Cal();
                status->pMp(status->pMpMax_Cal());
            }
            hero->InitCoolTime();
        }
    }
    if (MonsterManager* monsters = MonsterManager::Instance())
        monsters->Spawn_InfinityMonsters(InfinityStageRow(_infinityData->GetPlayStage()));
    // Sorting is refreshed only now, when heroes and monsters are both in place.
    if (map) map->RefreshSortingLayerAndOrder();
    _abilityData->SetActiveGameAutoSkill(false);
    ShowPanel(EUIPanelType::Infinity_Game_HUD);
    ShowPanel(EUIPanelType::Infinity_Game_Formation);
    // The screen is dark: a good moment to hand freed pages back.
    malloc_trim(0);
}

void GameState_Infinity_Enter::Tick() {
    _gameData->Tick();
}
void GameState_Infinity_Enter::Tick_Slow() {
    _gameData->Tick_Slow();
}
// Monsters, projectiles and the battle are left out, and Tick does not run the fight either, so it
// stands still until stage entry.
void GameState_Infinity_Enter::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();
}

// --- stage entry

void GameState_Infinity_Stage_Enter::OnInited() {
    _gameData = &GameData::Instance();
    _infinityData = &_gameData->pInfinityData();
}

// `_isNext` is false when coming from the entry state and true after a clear; a missing parameter
// counts as false.
void GameState_Infinity_Stage_Enter::Enter(const FSMParams& parameters) {
    _isNext = Param(parameters, 0, false);
    FindPanels(_uiMain, _uiWeaponGenerator);
    // A sequence left from an earlier entry is stopped first, as two at once would raise the stage
    // and spawn monsters twice.
    StopRoutine("GameState_Infinity_Stage_Enter.CoProcess");
    StartRoutine(CoProcess(), {.name = "GameState_Infinity_Stage_Enter.CoProcess"});
}

// Sends the heroes forward for kWalkSeconds. The order is repeated each frame, so a hero who turns
// idle during the walk sets off then; the dead and the busy are left alone.
engine::Routine GameState_Infinity_Stage_Enter::CoWalk() {
    float walked = 0;
    while (walked < kWalkSeconds) {
        if (HeroManager* heroes = HeroManager::Instance())
            for (Hero* hero : heroes->pHeros())
                if (hero && !hero->IsDied() && hero->IsIdle()) hero->ChangeStateToForward();
        co_await engine::NextFrame();
        // Unscaled time is counted, so the walk ends even at a time scale of 0.
        walked += engine::Time::unscaledDeltaTime();
    }
}

// After a clear it raises the stage, walks the heroes off, puts them back at the start and spawns
// the next monsters. Both ways then share the resets below before the fight begins.
engine::Routine GameState_Infinity_Stage_Enter::CoProcess() {
    MonsterManager* monsters = MonsterManager::Instance();
    if (monsters) monsters->OnStopStage();
    bool isBoss = false;
    if (_isNext) {
        PlaySFX(SoundManager::ESFX::ClearStage);
        const int32_t cleared = _infinityData->GetPlayStage();
        // Raised before the notice, the row lookup and the spawn, which all read the new number.
        // Here the stage goes up, not in the fight state that found it cleared.
        _infinityData->SetPlayStage(engine::num::WrapAdd(cleared, 1));
        // The notice gets the new stage but the time of the one just cleared, as that time is
        // reset only when the fight state is entered. Fractions are cut: 12.9 seconds becomes 12.
        if (auto* notice =
                ShowPanel<UIPanel_Infinity_Game_StageClear>(EUIPanelType::Infinity_Game_StageClear))
            notice->Init(_infinityData->GetPlayStage(),
                         engine::num::TruncToInt32(_infinityData->GetPlayStageTime()));
        // The first walk is in full view; the drops are removed after it, and the second walk runs
        // while the camera fades out.
        co_await CoWalk();
        if (auto* drops = DropItemManager::Instance()) drops->DespawnAll();
        if (CameraManager* camera = CameraManager::Instance()) camera->DoFadeOut(kCameraFadeOut);
        co_await CoWalk();
        Map* map = Map::Instance();
        // The dead are moved back too, but only the living start to run. Both teams take their
        // positions by place index, so the two heroes of one place get the same spot.
        ForEachPlace(HeroManager::Instance(), [map](Hero* hero, int32_t i) {
            if (map) hero->pPos(map->GetPos_Alliance(i));
            hero->ApplyPos();
            if (!hero->IsDied()) hero->ChangeStateToRun();
        });
        const auto* row = InfinityStageRow(_infinityData->GetPlayStage());
        // Fetched again because frames have passed in the walks and the pointer from the top may
        // no longer hold.
        monsters = MonsterManager::Instance();
        if (monsters) monsters->Spawn_InfinityMonsters(row);
        isBoss = row && row->_boss != 0;
    }
    if (InGameTextManager* texts = InGameTextManager::Instance()) texts->Clear();
    if (BattleManager* battle = BattleManager::Instance()) battle->ClearSkillInfo();
    // The sorting counters of heroes and monsters start over before the map refresh below hands
    // out the order anew.
    HeroInfo::InitSortingOrder();
    MonsterInfo::InitSortingOrder();
    if (CameraManager* camera = CameraManager::Instance()) camera->InitPosition();
    if (HeroManager* heroes = HeroManager::Instance()) heroes->pAutoSkillRemainTime_Ally(0);
    InitOncePerFightFlags();
    WeaponAbilityManager::Apply_Abuff_OnStageStart();
    if (Map* map = Map::Instance()) map->RefreshSortingLayerAndOrder();
    // Only the advance faded the camera out; on the first entry the entry state has already
    // brought the picture back.
    if (_isNext)
        if (CameraManager* camera = CameraManager::Instance()) camera->DoFadeIn(kCameraFadeIn);
    ObserverSystem::Handler::Broadcast(M::OnInfinityStageEnter());
    // The fight state reads this flag as its first parameter and ends the stage with the boss's
    // death when it is true.
    pFsm()->ChangeState(EGameState::Infinity_Stage_Play, true, {isBoss});
}

void GameState_Infinity_Stage_Enter::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Infinity_Stage_Enter::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
// BattleManager comes first here, ahead of the fighters, whereas the fight state runs it after
// them.
void GameState_Infinity_Stage_Enter::LateTick() {
    if (auto* m = BattleManager::Instance()) m->LateTick();
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* m = MonsterManager::Instance()) m->LateTick();
    if (auto* m = ProjectileManager::Instance()) m->LateTick();
    if (auto* m = MapObjectManager::Instance()) m->LateTick();
    LateTickPanels(_uiMain.Get(), _uiWeaponGenerator.Get());
}

// --- stage fight

void GameState_Infinity_Stage_Play::OnInited() {
    _gameData = &GameData::Instance();
    _infinityData = &_gameData->pInfinityData();
}

// Resets what belongs to a single stage: the chosen bonus, the clearing mark and the stage time.
// Listeners are registered at each entry, since this state is entered anew for each stage.
void GameState_Infinity_Stage_Play::Enter(const FSMParams& parameters) {
    _isSpawnedBoss = Param(parameters, 0, false);
    _heroManager = HeroManager::Instance();
    _monsterManager = MonsterManager::Instance();
    FindPanels(_uiMain, _uiWeaponGenerator);
    for (EType type : {EType::OnDamage, EType::OnSelectInfinityBonus, EType::OnBtnExitInfinity})
        ObserverSystem::Handler::RegListner(this, type);
    // Must be cleared here, or the choice from an earlier bonus stage would bring its healing wait
    // into this one.
    _selectedBonusType = ESelectType::None;
    _isNextProcess = false;
    if (UIPanel_Infinity_Game_HUD* hud = Hud()) hud->ActiveBtnExit(true);
    _infinityData->SetPlayStageTime(0);
}

// Lets regeneration run again however the state ends, so a pause taken for the bonus choice cannot
// outlast it.
void GameState_Infinity_Stage_Play::Exit() {
    FSMState::Exit();
    SetPauseRegen(false);
}

void GameState_Infinity_Stage_Play::SetPauseRegen(bool isPause) {
    ForEachPlace(HeroManager::Instance(), [isPause](Hero* hero, int32_t) { hero->pIsPauseRegen(isPause); });
}

void GameState_Infinity_Stage_Play::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case EType::OnBtnExitInfinity:
            // A clear under way finishes first; the HUD shows the button disabled meanwhile.
            if (!_isNextProcess) pFsm()->ChangeState(EGameState::Infinity_Result, true, {});
            return;
        case EType::OnSelectInfinityBonus:
            // The choice is only noted here; CoNextStage reads it later, to decide whether to wait
            // for the healing.
            if (const auto* pick = msg.As<M::OnSelectInfinityBonus>()) _selectedBonusType = pick->_selectType;
            return;
        case EType::OnDamage:
            if (const auto* hit = msg.As<M::OnDamage>())
                OnDamage(hit->_casterUniqueKey, hit->_target, hit->_damage_2);
            return;
        default:
            return;
    }
}

// Credits damage to the hero who dealt it, under team and equip index. Hits on anything but a
// monster are ignored, and so is a caster found in neither team.
void GameState_Infinity_Stage_Play::OnDamage(int32_t casterUniqueKey, const Character* target,
                                             int64_t damage) {
    if (!dynamic_cast<const Monster*>(target) || !_heroManager) return;
    bool isPartner = false;
    Hero* hero = _heroManager->GetPlayer_WithUniqueKey(casterUniqueKey);
    // The partner team is searched only when the key is not one of the own heroes, so a hit is
    // counted once.
    if (!hero) {
        hero = _heroManager->GetInfinityPartner_WithUniqueKey(casterUniqueKey);
        isPartner = true;
    }
    if (hero) _infinityData->AddPlayDamage(isPartner, hero->pEquipIndex(), damage);
}

void GameState_Infinity_Stage_Play::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Infinity_Stage_Play::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
void GameState_Infinity_Stage_Play::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* m = MonsterManager::Instance()) m->LateTick();
    if (auto* m = ProjectileManager::Instance()) m->LateTick();
    if (auto* m = MapObjectManager::Instance()) m->LateTick();
    if (auto* m = BattleManager::Instance()) m->LateTick();
    LateTickPanels(_uiMain.Get(), _uiWeaponGenerator.Get());
    // Checked last, after BattleManager's late tick, so a kill made there can end the stage in
    // this very frame.
    CheckEnd();
}

void GameState_Infinity_Stage_Play::CheckEnd() {
    // Nothing is decided while a clear is under way or the game is paused.
    if (_isNextProcess || engine::Time::timeScale() <= 0) return;
    MonsterManager* monsters = MonsterManager::Instance();
    if (!monsters) return;
    // With a boss in play, his death or absence takes the remaining monsters with him, so the
    // stage does not wait for them to be beaten one by one.
    if (_isSpawnedBoss) {
        const Monster* boss = monsters->GetBoss();
        if (!boss || boss->IsDied()) monsters->DoDieAll();
    }
    // A clear wins over a defeat in the same frame.
    if (monsters->IsAllDie()) {
        // CoNextStage sets `_isNextProcess`, which keeps later frames from starting it again.
        StartRoutine(CoNextStage(), {.name = "GameState_Infinity_Stage_Play.CoNextStage"});
        return;
    }
    HeroManager* heroes = HeroManager::Instance();
    // Both teams must be down: a single living partner hero keeps the run going.
    if (heroes && AllDead(heroes->pPlayers()) && AllDead(heroes->pInfinityPartners())) {
        PlaySFX(SoundManager::ESFX::AllDie);
        pFsm()->ChangeState(EGameState::Infinity_Result, true, {});
    }
}

// Carries a cleared stage to the next: the bonus choice if the row has one, then the rolls, the
// drop and the change of state. `_isNextProcess` stays true throughout, which holds back both the
// exit button and CheckEnd.
engine::Routine GameState_Infinity_Stage_Play::CoNextStage() {
    if (UIPanel_Infinity_Game_HUD* hud = Hud()) hud->ActiveBtnExit(false);
    _isNextProcess = true;
    const auto* row = InfinityStageRow(_infinityData->GetPlayStage());
    if (row && row->_is_bonus == 1) {
        ShowPanel(EUIPanelType::Infinity_Game_Bonus);
        // Regeneration stands still while the player chooses, so lingering over the panel gives no
        // free HP or MP.
        SetPauseRegen(true);
        while (IsShowPanel(EUIPanelType::Infinity_Game_Bonus)) co_await engine::NextFrame();
    }
    SetPauseRegen(false);

    // A roll pays when it is below the chance: with a chance of 300, rolls 0 to 299 win and 300
    // does not, and a chance of 0 pays nothing. Without a row neither roll can win. Stones and
    // marbles are rolled separately, so one stage may give both.
    const int32_t stoneRoll = engine::random::Range(0, kChanceRange);
    const int32_t stones = row && stoneRoll < row->_crystal_chance ? row->_crystal_count : 0;
    _infinityData->SetInfinityStone_LastStage(
        engine::num::WrapAdd(_infinityData->GetInfinityStone_LastStage(), stones));
    const int32_t marbleRoll = engine::random::Range(0, kChanceRange);
    const int32_t marbles = row && marbleRoll < row->_marble_chance ? row->_marble_count : 0;
    _infinityData->SetPlayInfinityMarble(
        engine::num::WrapAdd(_infinityData->GetPlayInfinityMarble(), marbles));

    // The total is read back, not just this roll, so stones already booked for the stage drop too.
    // The marble drop uses only this roll's count.
    const int32_t stageStones = _infinityData->GetInfinityStone_LastStage();
    // With nothing to drop, the change of stage is held up only by a healing choice; otherwise it
    // follows at once.
    if (stageStones <= 0 && marbles <= 0) {
        if (_selectedBonusType == ESelectType::HP || _selectedBonusType == ESelectType::MP)
            co_await engine::WaitForSeconds(kHealWait);
    } else {
        co_await engine::WaitForSeconds(kDropWait);
        // Looks for the hero furthest right, as the drop appears by him. Anyone at x -1000 or less
        // is passed over: of -1500, 2 and 3.5, the hero at 3.5 is taken.
        const Hero* front = nullptr;
        if (HeroManager* heroes = HeroManager::Instance())
            for (const Hero* hero : heroes->pHeros())
                if (hero && hero->pPos().x > -1000.0f && (!front || hero->pPos().x > front->pPos().x))
                    front = hero;
        if (front) {
            // Position plus the bone's offset gives the middle of the body, and 0.5 more in x puts
            // the drop just ahead of it.
            const engine::Vec3 pos = front->pPos() +
                                     front->GetBonePos(Table_Enums::ECharBoneType::Body_Center) +
                                     engine::Vec3{0.5f, 0, 0};
            if (DropItemManager* drops = DropItemManager::Instance()) {
                // One of the two counts may still be 0 here, as either alone leads into this
                // branch, so each is tested before it spawns.
                if (stageStones >= 1)
                    drops->SpawnItem(Table_Enums::EItemType::Infinite_crystal, pos, stageStones, false);
                if (marbles >= 1) drops->SpawnItem(Table_Enums::EItemType::Ability_orb, pos, marbles, false);
            }
        }
        // Booked outside the test for a front hero, so the stones count even when no drop could be
        // shown.
        _infinityData->SetInfinityStone_Droped(
            engine::num::WrapAdd(_infinityData->GetInfinityStone_Droped(), stageStones));
        _infinityData->AddInfinityStone_Stage();
        PlaySFX(SoundManager::ESFX::InfinityStoneGet);
        co_await engine::WaitForSeconds(kAfterDropWait);
    }
    _isNextProcess = false;
    // True makes stage entry raise the stage number and spawn the next monsters.
    pFsm()->ChangeState(EGameState::Infinity_Stage_Enter, true, {true});
}

// --- result

void GameState_Infinity_Result::OnInited() {
    _gameData = &GameData::Instance();
    _infinityData = &_gameData->pInfinityData();
}

// Pauses the game, closes the run and starts the report. `_earned` stays 0 until the server has
// accepted it.
void GameState_Infinity_Result::Enter(const FSMParams&) {
    ObserverSystem::Handler::RegListner(this, EType::OnBtnCloseInfinityResult);
    FindPanels(_uiMain, _uiWeaponGenerator);
    // Held under the owner InfinityResult; CoChangeState must resume with the same owner to
    // release it.
    if (TimeScaler* scaler = TimeScaler::Instance())
        scaler->Pause(TimeScaler::EPauseOwnerType::InfinityResult);
    _infinityData->OnGameEnd();
    _earned = 0;
    _isLeaving = false;
    StartRoutine(CoRequestClearInfinity(), {.name = "GameState_Infinity_Result.CoRequestClearInfinity"});
}

engine::Routine GameState_Infinity_Result::CoRequestClearInfinity() {
    // The reply holder outlives this routine: a request still queued when the state is left
    // answers into it.
    struct Reply {
        bool isDone = false;
        bool leave = false;
        int32_t status = 0;
        int32_t stones = 0;
    };
    // The figures are copied once before the loop, so a resend reports exactly what the first try
    // did.
    const int32_t crypto = _infinityData->GetPlayCrypto();
    const int32_t stage = _infinityData->GetPlayStage();
    const int32_t playTime = engine::num::TruncToInt32(_infinityData->GetPlayTime());
    const std::vector<int32_t> stones = _infinityData->GetInfinityStone_Stage();
    const int32_t marbles = _infinityData->GetPlayInfinityMarble();
    int32_t refusals = 0;
    while (true) {
        // Each try gets its own holder, so a late answer to an earlier try cannot be taken for the
        // current one.
        auto reply = std::make_shared<Reply>();
        std::function<void(int32_t, int32_t)> onCleared = [reply](int32_t status, int32_t earned) {
            // Only the first answer to a try counts; a second one must not change figures that are
            // being read.
            if (reply->isDone) return;
            reply->status = status;
            reply->stones = earned;
            reply->isDone = true;
        };
        if (WebClient* web = WebClient::Instance())
            web->InfinityRoomClear(crypto, stage, playTime, stones, marbles, std::move(onCleared));
        else
            co_return;
        while (!reply->isDone) co_await engine::NextFrame();
        if (reply->status == 1) {
            // The stones granted are the server's number, not the total counted during the run.
            _earned = reply->stones;
            OnCleared();
            co_return;
        }
        // Counted over all tries. If kRefusalsBeforeLeave were 3, the first two boxes would offer
        // only OK, and from the third on the player could also cancel.
        ++refusals;
        // The holder is used again to wait for the message box, so the mark must be lowered first
        // or that wait would end at once.
        reply->isDone = false;
        // The server answers a repeat with its first reply, so resending is safe; a report
        // it keeps refusing would hold the player here for ever without the way out.
        const bool offerLeave = refusals >= kRefusalsBeforeLeave;
        // Closing the box means a resend unless leaving was offered and the player did not
        // confirm. With the plain OK box, any way of closing it tries again.
        std::function<void(bool)> onClosed = [reply, offerLeave](bool confirmed) {
            reply->leave = offerLeave && !confirmed;
            reply->isDone = true;
        };
        if (UIManager* ui = UIManager::Instance())
            ui->ShowMessageBox("ERROR CODE : " + std::to_string(reply->status),
                               offerLeave ? EMessageBoxType::ConfirmCancel : EMessageBoxType::OK,
                               std::move(onClosed));
        else
            reply->isDone = true;
        while (!reply->isDone) co_await engine::NextFrame();
        if (reply->leave) {
            // Leaves without OnCleared, so neither stones, marbles nor quest progress are credited
            // on this side.
            StartRoutine(CoChangeState(), {.name = "GameState_Infinity_Result.CoChangeState"});
            co_return;
        }
    }
}

// Runs once the server has accepted the report, and only then credits the run: first the quest and
// the record, then the currencies, the result panel, the analytics event and the sound.
void GameState_Infinity_Result::OnCleared() {
    QuestData& quests = _gameData->pQuestData();
    quests.Process(Table_Enums::EQuestType::Infinite_Clear, 1);
    quests.CheckInfinityRecord();
    const int32_t marbles = _infinityData->GetPlayInfinityMarble();
    // The sum stops at the limit instead of wrapping, so a huge balance cannot turn negative.
    // Stones come from the server's reply, marbles from the run's own count.
    _gameData->SetInfinityStone(engine::num::SaturatingAdd(_gameData->GetInfinityStone(), int64_t{_earned}));
    _gameData->SetInfinityMarble(
        engine::num::SaturatingAdd(_gameData->GetInfinityMarble(), int64_t{marbles}));
    if (auto* result = ShowPanel<UIPanel_Infinity_Game_Result>(EUIPanelType::Infinity_Game_Result))
        result->Init(_earned, marbles);
    engine::services::Analytics::LogEvent("earn_virtual_currency",
                                          {{"virtual_currency_name", std::string("InfinityStone")},
                                           {"value", int64_t{_earned}},
                                           {"source", std::string("infinity")}});
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopMusic(1.0f);
        sound->PlaySFX(SoundManager::ESFX::Content_Success);
    }
}

void GameState_Infinity_Result::OnEvent(const ObserverSystem::Msg::Base& msg) {
    // Once leaving has begun, further closes are dropped, or two routines would tear down the run
    // and change the state twice.
    if (msg._type != EType::OnBtnCloseInfinityResult || _isLeaving) return;
    StartRoutine(CoChangeState(), {.name = "GameState_Infinity_Result.CoChangeState"});
}

// Puts the ordinary game back behind a dark screen: the run's objects and panels go, the usual
// panels return, and weapons are refreshed before the pause is lifted.
engine::Routine GameState_Infinity_Result::CoChangeState() {
    // Once: every further close is blocked by the touch lock and by this mark.
    _isLeaving = true;
    ShowPanel(EUIPanelType::TouchLock);
    FadeOut(kFadeSeconds);
    // Must be real time, as the game is still paused here and a scaled wait would not end.
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    if (UIPanel_Main* main = _uiMain.Get()) main->ShowMergeBeam(true);
    if (InGameTextManager* texts = InGameTextManager::Instance()) texts->Clear();
    DespawnAll();
    for (EUIPanelType type :
         {EUIPanelType::HUD, EUIPanelType::Formation, EUIPanelType::WorldMap, EUIPanelType::Infinity,
          EUIPanelType::MenuController, EUIPanelType::QuartzCollector, EUIPanelType::Main,
          EUIPanelType::WeaponGenerator})
        ShowPanel(type);
    for (EUIPanelType type : {EUIPanelType::Infinity_Game_HUD, EUIPanelType::Infinity_Game_Formation,
                              EUIPanelType::Infinity_Game_Result})
        HidePanel(type);
    // The partner is cleared before the weapons are refreshed, so his team buffs have no source
    // left when the values are worked out.
    _infinityData->ClearPartner();
    WeaponManager::RefreshAll(true);
    malloc_trim(0);
    // Resumed only after the old fight is gone, so nothing of it moves again.
    if (TimeScaler* scaler = TimeScaler::Instance())
        scaler->Resume(TimeScaler::EPauseOwnerType::InfinityResult);
    FadeIn(kFadeSeconds);
    HidePanel(EUIPanelType::TouchLock);
    pFsm()->ChangeState(EGameState::Stage_Enter, true, {false, false, false, true, 0.0f});
}

void GameState_Infinity_Result::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Infinity_Result::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
// Leaves out BattleManager and CheckEnd, unlike the fight state, so no queued hits are resolved
// and no second end is found behind the result panel.
void GameState_Infinity_Result::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* m = MonsterManager::Instance()) m->LateTick();
    if (auto* m = ProjectileManager::Instance()) m->LateTick();
    if (auto* m = MapObjectManager::Instance()) m->LateTick();
    LateTickPanels(_uiMain.Get(), _uiWeaponGenerator.Get());
}
