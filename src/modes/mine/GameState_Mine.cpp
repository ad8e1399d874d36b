/*
 * Runs one mine fight as four states in a row: loading, fight, result and exit, after which the
 * normal stage is entered again. The states hand nothing to each other directly: the run lives in
 * the MineData reached through GameData, and the spawned heroes and mine monster stay in their
 * managers. Loading must fill both before the fight starts, because the fight state reads the
 * monster's position and the run's level. The long sequences are routines started in Enter, and
 * the tick methods keep running beside them.
 */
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
#include "battle/HeroManager.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/MapObjectManager.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "battle/Status.h"
#include "core/EContentType.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "modes/ModeFrame.h"
#include "modes/mine/GameState_Mine_Enter.h"
#include "modes/mine/GameState_Mine_Exit.h"
#include "modes/mine/GameState_Mine_Result.h"
#include "modes/mine/GameState_Mine_Stage.h"
#include "modes/mine/MineData.h"
#include "modes/mine/UIPanel_Mine.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "relics/WeaponAbilityManager.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "tables/_124_mine_level.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/WeaponManager.h"

using EType = ObserverSystem::EType;
namespace M = ObserverSystem::Msg;

namespace {

using mode_frame::FindPanels;
using mode_frame::Formation;
using mode_frame::HidePanel;
using mode_frame::LateTickLane;
using mode_frame::ShowPanel;
using mode_frame::TickBattle;
using mode_frame::TickBattleSlow;

// Callers wait the same number of real seconds themselves before they touch the scene; the call
// does not do the waiting for them.
void FadeOut(float seconds) {
    if (UIManager* ui = UIManager::Instance()) ui->FadeOut(seconds, false);
}

void FadeIn(float seconds) {
    if (UIManager* ui = UIManager::Instance()) ui->FadeIn(seconds, false);
}

// Used on both sides of a run: loading clears the stage's fighters before it spawns the mine's,
// and the exit clears the mine's. A manager that does not exist is skipped, so the others are
// still emptied.
void DespawnFighters() {
    if (auto* m = HeroManager::Instance()) m->DespawnAll();
    if (auto* m = MonsterManager::Instance()) m->DespawnAll();
    if (auto* m = ProjectileManager::Instance()) m->DespawnAll();
}

// Without a level row the largest int64_t is returned rather than zero, so a monster spawned from
// it does not start out dead.
int64_t FullHp(const _124_mine_level::Values* level) {
    return level ? MineData::LevelHpMax(*level) : std::numeric_limits<int64_t>::max();
}

}  // namespace

// --- entry

void GameState_Mine_Enter::OnInited() {
    _gameData = &GameData::Instance();
    _mineData = &_gameData->pMineData();
}

// Skills and dragging are switched off for the whole loading. The fight state turns only the
// skills back on, so the formation cannot be rearranged during a run.
void GameState_Mine_Enter::Enter(const FSMParams&) {
    FindPanels(_uiMain, _uiWeaponGenerator);
    if (UIPanel_Formation* formation = Formation()) {
        formation->SetUseSkillAble(false);
        formation->SetDragAble(false);
        formation->ShowGoldLevel(false);
    }
    // Set before the routine starts, so everything Build spawns or refreshes already sees the mine
    // as the current content.
    _gameData->SetContentType(EContentType::Mine);
    StartRoutine(CoUpdate(), {.name = "GameState_Mine_Enter.CoUpdate"});
}

// The order matters: Build tears down and respawns the lane, so it runs only after the full fade
// time has passed, and the cover lifts only after a further short wait.
engine::Routine GameState_Mine_Enter::CoUpdate() {
    if (GameBGMManager* bgm = GameBGMManager::Instance()) bgm->Stop();
    if (CameraManager* camera = CameraManager::Instance()) camera->DoFadeIn(0);
    FadeOut(kFadeSeconds);
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    Build();
    co_await engine::WaitForSecondsRealtime(kLoadedWait);
    FadeIn(kFadeSeconds);
    // OnStartStage, called inside Build, has already set _isPlay, so any slow tick of MineData
    // since then counts as run time. This call therefore comes after the waits, directly before
    // the fight state.
    _mineData->InitPlayTime();
    pFsm()->ChangeState(EGameState::Mine_Stage, true, {});
}

// Goes from teardown to setup without a wait in between, so no frame sees a half-built lane. Old
// fighters, drops and pooled objects go first, then the map is switched, then heroes and monster
// are spawned onto it.
void GameState_Mine_Enter::Build() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayMusic(SoundManager::EMusic::Maze_Enter, true, 1.0f, 1.0f, false);
    if (UIPanel_Main* main = _uiMain.Get()) main->ShowMergeBeam(false);
    if (InGameTextManager* texts = InGameTextManager::Instance()) texts->Clear();
    DespawnFighters();
    if (auto* m = DropItemManager::Instance()) m->DespawnAll();
    if (ResourceManager* resources = ResourceManager::Instance()) resources->DespawnAllGbj();
    if (UIManager* ui = UIManager::Instance())
        if (auto* collector =
                dynamic_cast<UIPanel_DropItemCollector*>(ui->GetPanel(EUIPanelType::DropItemCollector)))
            collector->ClearDropItems();
    // The exit routine shows these five panels again, and also the main and generator panels
    // hidden just below. A panel added here needs its counterpart there.
    for (EUIPanelType type : {EUIPanelType::WorldMap, EUIPanelType::Mine, EUIPanelType::MenuController,
                              EUIPanelType::HUD, EUIPanelType::QuartzCollector})
        HidePanel(type);
    if (UIPanel_Main* main = _uiMain.Get()) main->Hide(false);
    if (UIPanel_WeaponGenerator* maker = _uiWeaponGenerator.Get()) maker->Hide(false);
    WeaponManager::RefreshAll(false);
    Map* map = Map::Instance();
    // Must run before the heroes and the monster are placed, as their positions are asked from
    // this map. Without a map the heroes stay where they were spawned and the monster goes to the
    // zero vector.
    if (map) map->Init_Mine();
    if (CameraManager* camera = CameraManager::Instance()) camera->InitPosition();
    if (HeroManager* heroes = HeroManager::Instance()) {
        heroes->SpawnPlayers(false);
        // Each hero gets the place of its own equip index and starts with full HP and MP and fresh
        // cooldowns, whatever it had left in the stage before.
        for (Hero* hero : heroes->pHeros()) {
            if (!hero) continue;
            if (map) hero->pPos(map->GetPos_AllianceInMineEntry(hero->pEquipIndex()));
            hero->ApplyPos();
            if (Status* status = hero->pStatus()) {
                status->_hp = status->pHpMax_Cal();
                status->pMp(status->pMpMax_Cal());
            }
            hero->InitCoolTime();
        }
    }
    if (map) map->RefreshSortingLayerAndOrder();
    // Copies the stored level and HP into the run's own values. It has to precede Spawn_Mine,
    // which is given pPlayHp and pPlayHpMax; otherwise the monster would get the numbers of the
    // previous run.
    _mineData->OnStartStage();
    if (MonsterManager* monsters = MonsterManager::Instance()) {
        // The third kind of value passed here is zero-based while table keys start at 1: level key
        // 1 is sent as 0, key 8 as 7. A missing row sends 0 for both enemy and index.
        const auto* level = _mineData->pLevel();
        monsters->Spawn_Mine(level ? level->_enemy : 0, level ? level->_key - 1 : 0, _mineData->pPlayHp(),
                             _mineData->pPlayHpMax(), map ? map->GetPos_Mine() : engine::Vec3{}, true);
    }
    if (HeroManager* heroes = HeroManager::Instance()) heroes->pAutoSkillRemainTime_Ally(0);
    InitOncePerFightFlags();
    WeaponAbilityManager::Apply_Abuff_OnStageStart();
    ShowPanel(EUIPanelType::Mine_HUD);
}

// Only the game data advances here; TickBattle is left out, so the freshly spawned fighters do not
// get their battle ticks while the cover is still up.
void GameState_Mine_Enter::Tick() {
    _gameData->Tick();
}
void GameState_Mine_Enter::Tick_Slow() {
    _gameData->Tick_Slow();
}
void GameState_Mine_Enter::Tick_Sec1() {
    _gameData->Tick_Sec1();
}
void GameState_Mine_Enter::Tick_Min1() {
    _gameData->Tick_Min1();
}
// Updates heroes, camera and the two panels by hand instead of through LateTickLane, which the
// other three states use.
void GameState_Mine_Enter::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* m = CameraManager::Instance()) m->FollowHero();
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();
}

// --- fight

void GameState_Mine_Stage::OnInited() {
    _gameData = &GameData::Instance();
    _mineData = &_gameData->pMineData();
}

// Relies on the loading state having spawned the mine monster, whose position is remembered for
// all later spawns.
void GameState_Mine_Stage::Enter(const FSMParams&) {
    for (EType type : {EType::OnDamage, EType::OnCharacterDie, EType::OnBtnMineExit})
        ObserverSystem::Handler::RegListner(this, type);
    _heroManager = HeroManager::Instance();
    FindPanels(_uiMain, _uiWeaponGenerator);
    if (UIPanel_Formation* formation = Formation()) formation->SetUseSkillAble(true);
    if (BattleManager* battle = BattleManager::Instance()) battle->ClearSkillInfo();
    MonsterManager* monsters = MonsterManager::Instance();
    // The front entry is taken as the mine. With an empty list or a null first entry the map's
    // mine position is used instead.
    if (monsters && !monsters->pMonsters().empty() && monsters->pMonsters().front())
        _minePos = monsters->pMonsters().front()->pPos();
    else if (Map* map = Map::Instance())
        _minePos = map->GetPos_Mine();
}

// Switches skills off again on both ways out of the fight, the time limit and the exit button.
void GameState_Mine_Stage::Exit() {
    FSMState::Exit();
    if (UIPanel_Formation* formation = Formation()) formation->SetUseSkillAble(false);
}

void GameState_Mine_Stage::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case EType::OnCharacterDie:
            if (const auto* die = msg.As<M::OnCharacterDie>()) OnCharacterDie(die->_character);
            return;
        // Leaving early takes the same road as running out of time, so the damage dealt so far is
        // still reported and rewarded by the result state.
        case EType::OnBtnMineExit:
            pFsm()->ChangeState(EGameState::Mine_Reslut, true, {});
            return;
        case EType::OnDamage:
            if (const auto* hit = msg.As<M::OnDamage>())
                OnDamage(hit->_casterUniqueKey, hit->_target, hit->_damage_2);
            return;
        default:
            return;
    }
}

// Hits on anything but a mine monster are ignored; a null target fails the cast and is ignored
// too. HP is copied from the monster's status rather than reduced by the damage, so the run's
// value cannot drift away from the monster's.
void GameState_Mine_Stage::OnDamage(int32_t caterUniqueKey, const Character* target, int64_t damage) {
    const auto* monster = dynamic_cast<const Monster*>(target);
    if (!monster || !monster->pIsMine()) return;
    if (const Status* status = monster->pStatus()) {
        _mineData->pPlayHp(status->_hp);
        _mineData->pPlayHpMax(status->pHpMax_Cal());
    }
    if (!_heroManager) return;
    // Damage is credited only if the key belongs to a player hero, and then to that hero's equip
    // slot. The HP above is updated even when no such hero is found.
    if (Hero* hero = _heroManager->GetPlayer_WithUniqueKey(caterUniqueKey))
        _mineData->AddPlayDamage(hero->pEquipIndex(), damage);
}

// Moves the run to the next level and puts a full-HP monster in the same place. If level 5 falls
// and row 6 exists, the play level becomes 6 and the monster is spawned with index 5.
void GameState_Mine_Stage::OnCharacterDie(const Character* character) {
    const auto* monster = dynamic_cast<const Monster*>(character);
    if (!monster || !monster->pIsMine()) return;
    const auto* current = _mineData->pPlayLevel();
    // On the last level there is no next row, so the play level stays and the same level is
    // spawned again with full HP. The run then goes on until time runs out or the player leaves.
    if (current)
        if (const auto* next = _124_mine_level::GetItem(current->_key + 1)) _mineData->pPlayLevel(next);
    const auto* level = _mineData->pPlayLevel();
    const int64_t hp = FullHp(level);
    // Both values are replaced before the spawn, so the run does not keep showing the dead
    // monster's HP.
    _mineData->pPlayHpMax(hp);
    _mineData->pPlayHp(hp);
    // A fallen mine is despawned before its death is told: the next one takes its place.
    const engine::Vec3 pos = _minePos;
    if (MonsterManager* monsters = MonsterManager::Instance())
        monsters->Spawn_Mine(level ? level->_enemy : 0, level ? level->_key - 1 : 0, hp, hp, pos, false);
    if (Map* map = Map::Instance()) map->ChangeWidth(pos.x + 1);
}

void GameState_Mine_Stage::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Mine_Stage::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
void GameState_Mine_Stage::Tick_Sec1() {
    _gameData->Tick_Sec1();
}
void GameState_Mine_Stage::Tick_Min1() {
    _gameData->Tick_Min1();
}
void GameState_Mine_Stage::LateTick() {
    LateTickLane(true, true, _uiMain.Get(), _uiWeaponGenerator.Get());
    // After the queued hits: the frame's last blows count.
    if (_mineData->pPlayTime_Cur() >= _mineData->pPlayTime_Max())
        pFsm()->ChangeState(EGameState::Mine_Reslut, true, {});
}

// --- result

void GameState_Mine_Result::OnInited() {
    _gameData = &GameData::Instance();
    _mineData = &_gameData->pMineData();
}

// Stops the fight without leaving the lane: heroes are put into a state without action and
// monsters take no more damage, so nothing changes the run while its report is on the way,
// although battle ticks continue.
void GameState_Mine_Result::Enter(const FSMParams&) {
    ObserverSystem::Handler::RegListner(this, EType::OnBtnCloseMineResult);
    FindPanels(_uiMain, _uiWeaponGenerator);
    if (HeroManager* heroes = HeroManager::Instance())
        for (const auto& slot : heroes->pPlayers())
            if (Hero* hero = slot.Get()) hero->ChangeStateToNothing();
    if (MonsterManager* monsters = MonsterManager::Instance())
        for (Monster* monster : monsters->pMonsters())
            if (monster) monster->pIsNoDamage(true);
    // Taken before the request goes out, so the result panel can compare the run with the best
    // from before it.
    _beforeBestDamage = _mineData->pBestDamage();
    _rewardObsidian = _rewardObsidianBonus = 0;
    StartRoutine(CoRequestClearMine(), {.name = "GameState_Mine_Result.CoRequestClearMine"});
}

// Loops until the report is accepted or the player leaves. Each turn sends one request, waits for
// the answer, and on failure shows a box and waits for it to close before sending again.
engine::Routine GameState_Mine_Result::CoRequestClearMine() {
    // The reply holder outlives this routine: a request still queued when the state is left
    // answers into it.
    struct Reply {
        bool isDone = false;
        bool leave = false;
        int32_t result = 0;
    };
    int32_t refusals = 0;
    while (true) {
        // A new holder for each attempt, so a late answer to an earlier request cannot end the
        // wait for the current one.
        auto reply = std::make_shared<Reply>();
        std::function<void(int32_t, int64_t, int64_t)> onCleared = [this, reply](int32_t r, int64_t obsidian,
                                                                                 int64_t bonus) {
            if (reply->isDone) return;
            _rewardObsidian = obsidian;
            _rewardObsidianBonus = bonus;
            reply->result = r;
            reply->isDone = true;
        };
        WebClient::Instance()->ClearMine(std::move(onCleared));
        while (!reply->isDone) co_await engine::NextFrame();
        if (reply->result == 1) {
            OnCleared();
            co_return;
        }
        // Only real refusals count towards the way out; a failed sync does not. With results -99,
        // 5, 5, 5 the count goes 0, 1, 2, 3, so the first three boxes offer only OK and the fourth
        // also offers to cancel.
        if (reply->result != kSyncFailed) ++refusals;
        // The same holder now waits for the message box, so the flag has to be lowered before the
        // box can raise it again.
        reply->isDone = false;
        // The server answers a repeat with its first reply, so resending is safe; a report
        // it keeps refusing would hold the player here for ever without the way out.
        const bool offerLeave = refusals >= kRefusalsBeforeLeave;
        const std::string text = TableManager::GetString(kTextClearFailed, reply->result);
        std::function<void(bool)> onClosed = [reply, offerLeave](bool confirmed) {
            // Only cancelling the two-button box leaves. Closing the plain OK box always means
            // another try, whatever value it passes.
            reply->leave = offerLeave && !confirmed;
            reply->isDone = true;
        };
        if (UIManager* ui = UIManager::Instance())
            ui->ShowMessageBox(text, offerLeave ? EMessageBoxType::ConfirmCancel : EMessageBoxType::OK,
                               std::move(onClosed));
        else
            reply->isDone = true;
        while (!reply->isDone) co_await engine::NextFrame();
        // The run is ended here as on success, but OnCleared is skipped: no result panel, no
        // obsidian and no quest progress.
        if (reply->leave) {
            _mineData->OnEndStage();
            ChangeState();
            co_return;
        }
    }
}

// Reached once per run, as the routine returns right after it. That matters because obsidian and
// quest progress are added here, not set.
void GameState_Mine_Result::OnCleared() {
    _mineData->OnEndStage();
    if (UIManager* ui = UIManager::Instance())
        if (auto* result = dynamic_cast<UIPanel_Mine_Result*>(ui->ShowPanel(EUIPanelType::Mine_Result)))
            result->Init(_beforeBestDamage, _rewardObsidian, _rewardObsidianBonus, false);
    // Both additions saturate, so a huge reward or balance stops at the int64_t limit instead of
    // wrapping to a negative amount.
    const int64_t earned = engine::num::SaturatingAdd(_rewardObsidian, _rewardObsidianBonus);
    _gameData->SetObsidian(engine::num::SaturatingAdd(_gameData->GetObsidian(), earned));
    engine::services::Analytics::LogEvent("earn_virtual_currency",
                                          {{"virtual_currency_name", std::string("Obsidian")},
                                           {"value", earned},
                                           {"source", std::string("mine")}});
    _gameData->pQuestData().Process(Table_Enums::EQuestType::Mine_Clear, 1);
    _gameData->pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::Mine_Clear, 1);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopMusic(1.0f);
        sound->PlaySFX(SoundManager::ESFX::Content_Success, 0, 1, 1, false, true);
    }
}

void GameState_Mine_Result::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == EType::OnBtnCloseMineResult) ChangeState();
}

// Shared by the close button and the leave choice in the request routine, so both end in the exit
// state.
void GameState_Mine_Result::ChangeState() {
    pFsm()->ChangeState(EGameState::Mine_Exit, true, {});
}

void GameState_Mine_Result::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Mine_Result::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
void GameState_Mine_Result::Tick_Sec1() {
    _gameData->Tick_Sec1();
}
void GameState_Mine_Result::Tick_Min1() {
    _gameData->Tick_Min1();
}
void GameState_Mine_Result::LateTick() {
    LateTickLane(true, false, _uiMain.Get(), _uiWeaponGenerator.Get());
}

// --- exit

void GameState_Mine_Exit::OnInited() {
    _gameData = &GameData::Instance();
}

void GameState_Mine_Exit::Enter(const FSMParams&) {
    FindPanels(_uiMain, _uiWeaponGenerator);
    StartRoutine(CoUpdate(), {.name = "GameState_Mine_Exit.CoUpdate"});
}

// Undoes what loading set up, and like it waits out the fade before touching the scene. Music
// changes first, while the cover is still coming down.
engine::Routine GameState_Mine_Exit::CoUpdate() {
    using EMusic = SoundManager::EMusic;
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic(1.0f);
    if (GameBGMManager* bgm = GameBGMManager::Instance())
        bgm->Play(1.0f, {EMusic::Stage_1, EMusic::Stage_2, EMusic::Stage_3});
    FadeOut(kFadeSeconds);
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    if (UIPanel_Main* main = _uiMain.Get()) main->ShowMergeBeam(true);
    if (InGameTextManager* texts = InGameTextManager::Instance()) texts->Clear();
    DespawnFighters();
    // Map objects are cleared here as well, which the loading state does not do.
    if (auto* m = MapObjectManager::Instance()) m->DespawnAll();
    if (auto* m = DropItemManager::Instance()) m->DespawnAll();
    if (ResourceManager* resources = ResourceManager::Instance()) resources->DespawnAllGbj();
    // Brings back the panels that loading hid, including the main and generator panels, which were
    // hidden there through their own Hide.
    for (EUIPanelType type :
         {EUIPanelType::HUD, EUIPanelType::WorldMap, EUIPanelType::Mine, EUIPanelType::MenuController,
          EUIPanelType::QuartzCollector, EUIPanelType::Main, EUIPanelType::WeaponGenerator})
        ShowPanel(type);
    HidePanel(EUIPanelType::Mine_HUD);
    // Hidden without asking whether it was shown: a player who left after refusals never saw it.
    HidePanel(EUIPanelType::Mine_Result);
    WeaponManager::RefreshAll(true);
    FadeIn(kFadeSeconds);
    if (UIPanel_Formation* formation = Formation()) formation->SetStageUse();
    // There is no wait after FadeIn, so the stage's own entry begins while the cover is still
    // lifting.
    pFsm()->ChangeState(EGameState::Stage_Enter, true, {false, false, false, true, 0.0f});
}

void GameState_Mine_Exit::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Mine_Exit::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
void GameState_Mine_Exit::Tick_Sec1() {
    _gameData->Tick_Sec1();
}
void GameState_Mine_Exit::Tick_Min1() {
    _gameData->Tick_Min1();
}
void GameState_Mine_Exit::LateTick() {
    LateTickLane(true, true, _uiMain.Get(), _uiWeaponGenerator.Get());
}
