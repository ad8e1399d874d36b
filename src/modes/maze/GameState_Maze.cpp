/*
 * Runs the maze as a chain of game states that hand the chosen maze item on as a parameter. Entry
 * leads to stage set-up, play, and then success or failure; both report to the server, rebuild the
 * lane and go on to the waiting state, from which the next stage, a retreat, a sweep or the exit
 * starts. The timed steps are routines started in Enter, while Tick and LateTick run each frame
 * beside them. Success and failure change state when the result panel has been closed and their
 * routine is done, whichever comes last. Leaving the maze ends in the normal stage's set-up.
 */
#include <any>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "modes/ModeFrame.h"
#include "modes/maze/GameState_Maze_Enter.h"
#include "modes/maze/GameState_Maze_Exit.h"
#include "modes/maze/GameState_Maze_Stage_Enter.h"
#include "modes/maze/GameState_Maze_Stage_Fail.h"
#include "modes/maze/GameState_Maze_Stage_Next.h"
#include "modes/maze/GameState_Maze_Stage_Play.h"
#include "modes/maze/GameState_Maze_Stage_Retreat.h"
#include "modes/maze/GameState_Maze_Stage_Success.h"
#include "modes/maze/MazeData.h"
#include "modes/maze/UIPanel_Maze.h"
#include "modes/maze/UIPanel_Maze_Stage_Result.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "relics/WeaponAbilityManager.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/WeaponManager.h"

using EType = ObserverSystem::EType;
using EItemType = Table_Enums::EItemType;
using EMusic = SoundManager::EMusic;

namespace {

using mode_frame::FindPanels;
using mode_frame::Formation;
using mode_frame::HidePanel;
using mode_frame::LateTickLane;
using mode_frame::ShowPanel;
using mode_frame::TickBattle;
using mode_frame::TickBattleSlow;

// A format that cannot be applied gives an empty string, so a broken text cannot stop the caller.
template <class... T>
std::string Fmt(std::string_view format, const T&... args) {
    auto text = engine::text::Format(format, args...);
    return text ? *text : std::string();
}

// Null comes back for an empty list as well as for a first entry of another type, because
// std::any_cast on a pointer does not throw. The type must match exactly: a raw MazeItemInfo
// pointer would not be found.
std::shared_ptr<MazeItemInfo> ItemOf(const FSMParams& parameters) {
    if (parameters.empty()) return nullptr;
    if (const auto* item = std::any_cast<std::shared_ptr<MazeItemInfo>>(&parameters[0])) return *item;
    return nullptr;
}

// A missing entry, one of another type and false all read as false. For {item, true} index 1 gives
// true, and for an empty list index 0 gives false.
bool BoolAt(const FSMParams& parameters, size_t i) {
    if (parameters.size() <= i) return false;
    const auto* v = std::any_cast<bool>(&parameters[i]);
    return v && *v;
}

// A gap anywhere in the chain from item to table row counts as no boss stage.
bool IsBossStage(const MazeItemInfo* item) {
    return item && item->_stage && item->_stage->_tableInfo && item->_stage->_tableInfo->_boss != 0;
}

// Only looks the panel up and does not open it, so callers must expect null.
UIPanel_Maze_Stage* StagePanel() {
    UIManager* ui = UIManager::Instance();
    return ui ? dynamic_cast<UIPanel_Maze_Stage*>(ui->GetPanel(EUIPanelType::Maze_Stage)) : nullptr;
}

void PlayMusic(EMusic music) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(music, true, 1.0f, 1.0f, false);
}

void StopMusic(float seconds) {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic(seconds);
}

void PlaySfx(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx, 0, 1, 1, false);
}

void CameraFadeOut(float seconds) {
    if (CameraManager* camera = CameraManager::Instance()) camera->DoFadeOut(seconds);
}

void CameraFadeIn(float seconds) {
    if (CameraManager* camera = CameraManager::Instance()) camera->DoFadeIn(seconds);
}

// Stage set-up passes false and keeps the map objects; entry, reset and exit pass true and clear
// them too. The call empties the lane only, so whoever needs heroes again has to spawn them
// afterwards.
void DespawnLane(bool mapObjects) {
    if (InGameTextManager* texts = InGameTextManager::Instance()) texts->Clear();
    if (auto* m = HeroManager::Instance()) m->DespawnAll();
    if (auto* m = MonsterManager::Instance()) m->DespawnAll();
    if (auto* m = ProjectileManager::Instance()) m->DespawnAll();
    if (mapObjects)
        if (auto* m = MapObjectManager::Instance()) m->DespawnAll();
    if (auto* m = DropItemManager::Instance()) m->DespawnAll();
    if (ResourceManager* resources = ResourceManager::Instance()) resources->DespawnAllGbj();
}

// A hero without a status gets only its cooldowns reset. The maxima are the calculated ones, so
// call this after the heroes have been spawned.
void FillUp(Hero* hero) {
    if (Status* status = hero->pStatus()) {
        status->_hp = status->pHpMax_Cal();
        status->pMp(status->pMpMax_Cal());
    }
    hero->InitCoolTime();
}

// The party at the maze entrance, idle, at full HP and MP.
void LineUpAtEntry() {
    Map* map = Map::Instance();
    HeroManager* heroes = HeroManager::Instance();
    if (!heroes) return;
    const std::vector<Hero*>& list = heroes->pHeros();
    for (size_t i = 0; i < list.size(); ++i) {
        Hero* hero = list[i];
        if (!hero) continue;
        // The place follows the index in the hero list, and empty entries still use theirs up:
        // with entry 1 empty, the heroes 0 and 2 stand at places 0 and 2.
        if (map) hero->pPos(map->GetPos_AllianceInMazeEntry(static_cast<int32_t>(i)));
        hero->ApplyPos();
        hero->ChangeStateToNothing();
        hero->PlayAnim(ECharacterAnimType::Idle, true);
        FillUp(hero);
    }
    if (map) map->RefreshSortingLayerAndOrder();
}

// The lane after a stage: rebuilt as the maze's with the party at its entrance.
void ResetLane() {
    // The order matters: the old lane is emptied, the map and the camera are set, and the heroes
    // are spawned before they are lined up, since the line-up walks the hero list. Callers fade
    // the camera out first, so the swap is not seen.
    DespawnLane(true);
    if (Map* map = Map::Instance()) map->Init_Maze();
    if (CameraManager* camera = CameraManager::Instance()) camera->InitPosition();
    if (HeroManager* heroes = HeroManager::Instance()) heroes->SpawnPlayers(false);
    LineUpAtEntry();
}

// Called on success, on failure and when the player leaves during play, so an attempt counts
// whatever its outcome, and a sweep counts as well. Leaving between stages does not count.
void CountAttempt(GameData* game) {
    game->pQuestData().Process(Table_Enums::EQuestType::Maze_Clear, 1);
    game->pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::Maze_Clear, 1);
}

void ShowResult(const std::shared_ptr<MazeItemInfo>& item, bool isSuccess, int32_t remain, int64_t base,
                int64_t bonus, int64_t bonus2) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (auto* result =
            dynamic_cast<UIPanel_Maze_Stage_Result*>(ui->ShowPanel(EUIPanelType::Maze_Stage_Result)))
        result->Init(item, isSuccess, remain, base, bonus, bonus2);
}

int32_t WholeSecondsLeft(const MazeData& maze) {
    // Cuts toward zero: 60 seconds with 12.3 used leave 47.7, which gives 47, and being 0.4 over
    // the limit gives 0. The clamp comes before the cast because converting a double outside the
    // int32 range is undefined.
    const double left = std::trunc(maze.pPlayTime_Max() - maze.pPlayTime_Cur());
    return static_cast<int32_t>(std::clamp(left, -2147483648.0, 2147483647.0));
}

// A report sent until the server takes it. The holder outlives the routine: a request still
// queued when the state is left answers into it.
struct Report {
    bool isDone = false;
    bool leave = false;
    int32_t result = 0;
};

// Shows the refusal and waits for its answer. The server answers a repeat with its first
// reply, so resending is safe; from the third refusal the box also offers leaving the
// maze, so a report the server keeps refusing cannot hold the player for ever.
engine::Routine AskAfterRefusal(std::shared_ptr<Report> report, std::string text, int32_t refusals,
                                int32_t refusalsBeforeLeave) {
    // The request has just set this flag to true. It has to be cleared before the box opens, or
    // the wait at the end would pass without an answer.
    report->isDone = false;
    report->leave = false;
    const bool offerLeave = refusals >= refusalsBeforeLeave;
    Report* r = report.get();
    // Leaving takes both the offer and a cancel. Closing the plain OK box therefore always means
    // sending again, whatever value it passes.
    std::function<void(bool)> onClosed = [report, offerLeave](bool confirmed) {
        report->leave = offerLeave && !confirmed;
        report->isDone = true;
    };
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMessageBox(text, offerLeave ? EMessageBoxType::ConfirmCancel : EMessageBoxType::OK,
                           std::move(onClosed));
    else
        r->isDone = true;
    while (!r->isDone) co_await engine::NextFrame();
}

// Works for a state that has these four handlers; a state lacking one fails to compile. Entry and
// the waiting state share it, so both treat the buttons alike.
template <class State>
void Buttons(State* state, const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case EType::OnBtnEnterMazeStage:
            state->OnBtnEnterMazeStage();
            return;
        case EType::OnBtnRetreatMazeStage:
            state->OnBtnRetreatMazeStage();
            return;
        case EType::OnBtnMazeExit:
            state->OnBtnExitMaze();
            return;
        case EType::OnBtnMazeSweep:
            state->OnBtnMazeSweep();
            return;
        default:
            return;
    }
}

void Listen(ObserverSystem::Listener* state, bool shortcut) {
    // The four types match the cases in Buttons. A new button needs an entry in both places, or
    // its message is either not delivered or ignored.
    for (EType type : {EType::OnBtnRetreatMazeStage, EType::OnBtnEnterMazeStage, EType::OnBtnMazeExit,
                       EType::OnBtnMazeSweep})
        ObserverSystem::Handler::RegListner(state, type);
    if (shortcut) ObserverSystem::Handler::RegListner(state, EType::OnBtnMissionShortcut);
}

}  // namespace

// Gives a state its second and minute ticks and the two data pointers. OnInited has to run before
// Enter or any tick, as these use the pointers without a test.
#define MAZE_GAME_TICKS(State)               \
    void State::Tick_Sec1() {                \
        _gameData->Tick_Sec1();              \
    }                                        \
    void State::Tick_Min1() {                \
        _gameData->Tick_Min1();              \
    }                                        \
    void State::OnInited() {                 \
        _gameData = &GameData::Instance();   \
        _mazeData = &_gameData->pMazeData(); \
    }

// --- entry (5)

MAZE_GAME_TICKS(GameState_Maze_Enter)

void GameState_Maze_Enter::Enter(const FSMParams& parameters) {
    _mazeItem = ItemOf(parameters);
    Listen(this, false);
    FindPanels(_uiMain, _uiWeaponGenerator);
    _uiMazeStage = StagePanel();
    if (UIPanel_Formation* formation = Formation()) {
        formation->SetDragAble(false);
        formation->SetUseSkillAble(false);
        formation->ShowGoldLevel(false);
    }
    _gameData->SetContentType(EContentType::Maze);
    // Sent after the content type is set, so a listener that asks for it already reads Maze.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnMazeEnter());
    StartRoutine(CoUpdate(), {.name = "GameState_Maze_Enter.CoUpdate"});
}

engine::Routine GameState_Maze_Enter::CoUpdate() {
    if (GameBGMManager* bgm = GameBGMManager::Instance()) bgm->Stop();
    // A fade of 0 seconds clears what an earlier camera fade may have left, because the darkening
    // here is done by the UI. Build runs between the UI's fade out and fade in.
    CameraFadeIn(0);
    if (UIManager* ui = UIManager::Instance()) ui->FadeOut(kFadeSeconds, false);
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    Build();
    co_await engine::WaitForSecondsRealtime(kBuiltWait);
    if (UIManager* ui = UIManager::Instance()) ui->FadeIn(kFadeSeconds, false);
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
}

void GameState_Maze_Enter::Build() {
    PlayMusic(EMusic::Maze_Enter);
    if (UIPanel_Main* main = _uiMain.Get()) main->ShowMergeBeam(false);
    DespawnLane(true);
    if (UIManager* ui = UIManager::Instance())
        if (auto* collector =
                dynamic_cast<UIPanel_DropItemCollector*>(ui->GetPanel(EUIPanelType::DropItemCollector)))
            collector->ClearDropItems();
    for (EUIPanelType type : {EUIPanelType::WorldMap, EUIPanelType::Maze_List, EUIPanelType::MenuController,
                              EUIPanelType::HUD, EUIPanelType::QuartzCollector})
        HidePanel(type);
    if (UIPanel_Main* main = _uiMain.Get()) main->Hide(false);
    if (UIPanel_WeaponGenerator* maker = _uiWeaponGenerator.Get()) maker->Hide(false);
    WeaponManager::RefreshAll(false);
    ShowPanel(EUIPanelType::Maze_Stage);
    // Looked up again after ShowPanel, since the search in Enter may have come before the panel
    // existed. Without it Init could be skipped.
    _uiMazeStage = StagePanel();
    if (UIPanel_Maze_Stage* panel = _uiMazeStage.Get()) {
        panel->Init(_mazeItem);
        panel->OnWaitingEnterStage();
    }
    if (Map* map = Map::Instance()) map->Init_Maze();
    // From here to the line-up the steps match ResetLane, except that the lane was already emptied
    // at the top of Build.
    if (CameraManager* camera = CameraManager::Instance()) camera->InitPosition();
    if (HeroManager* heroes = HeroManager::Instance()) heroes->SpawnPlayers(false);
    LineUpAtEntry();
}

void GameState_Maze_Enter::OnEvent(const ObserverSystem::Msg::Base& msg) {
    Buttons(this, msg);
}

void GameState_Maze_Enter::OnBtnEnterMazeStage() {
    pFsm()->ChangeState(EGameState::Maze_Stage_Enter, true, {_mazeItem});
}
void GameState_Maze_Enter::OnBtnRetreatMazeStage() {
    pFsm()->ChangeState(EGameState::Maze_Stage_Retreat, true, {_mazeItem});
}
void GameState_Maze_Enter::OnBtnExitMaze() {
    pFsm()->ChangeState(EGameState::Maze_Exit, true, {});
}
void GameState_Maze_Enter::OnBtnMazeSweep() {
    // A sweep skips set-up and play and goes straight to the success state; the second parameter
    // tells that state that no time was played. It needs an item that counts as cleared.
    if (_mazeItem && _mazeData->IsClear(*_mazeItem))
        pFsm()->ChangeState(EGameState::Maze_Stage_Success, true, {_mazeItem, true});
}

void GameState_Maze_Enter::Tick() {
    _gameData->Tick();
}
void GameState_Maze_Enter::Tick_Slow() {
    _gameData->Tick_Slow();
}
void GameState_Maze_Enter::LateTick() {
    LateTickLane(false, false, _uiMain.Get(), _uiWeaponGenerator.Get());
}

// --- stage set-up (7)

MAZE_GAME_TICKS(GameState_Maze_Stage_Enter)

void GameState_Maze_Stage_Enter::Enter(const FSMParams& parameters) {
    _mazeItem = ItemOf(parameters);
    _mazeStage = _mazeItem ? _mazeItem->_stage : nullptr;
    // Cleared because the state can be entered again for the next stage, and a boss stage spawns
    // no box to replace the old one.
    _mazeBox = nullptr;
    FindPanels(_uiMain, _uiWeaponGenerator);
    StartRoutine(CoUpdate(), {.name = "GameState_Maze_Stage_Enter.CoUpdate"});
}

engine::Routine GameState_Maze_Stage_Enter::CoUpdate() {
    // Touches stay locked from here until the stage is built. The old music gets its second to
    // fade, the lane is rebuilt in the dark after 1.5 seconds, and play begins 0.3 seconds later.
    ShowPanel(EUIPanelType::TouchLock);
    CameraFadeOut(1.0f);
    StopMusic(1.0f);
    co_await engine::WaitForSecondsRealtime(1.0);
    PlayMusic(EMusic::Maze_Play);
    co_await engine::WaitForSecondsRealtime(0.5);
    Build();
    co_await engine::WaitForSecondsRealtime(0.3);
    // The clock starts only after the waits, so set-up costs no play time, and before the change
    // of state, because the play state compares the time on each late tick.
    _mazeData->OnStartPlay();
    if (UIPanel_Maze_Stage* panel = StagePanel()) panel->OnEnterStage();
    HidePanel(EUIPanelType::TouchLock);
    CameraFadeIn(1.0f);
    // The box travels as a second parameter and may be empty. The play state looks for exactly
    // engine::Ref<Monster>, so passing a raw pointer would lose the box.
    pFsm()->ChangeState(EGameState::Maze_Stage_Play, true, {_mazeItem, _mazeBox});
}

void GameState_Maze_Stage_Enter::Build() {
    DespawnLane(false);
    Map* map = Map::Instance();
    if (map) map->Init_Maze();
    if (CameraManager* camera = CameraManager::Instance()) camera->InitPosition();
    HeroManager* heroes = HeroManager::Instance();
    if (heroes) {
        // Spawned after Init_Maze and before FillUp, which sets HP, MP and cooldowns on the heroes
        // now in the list.
        heroes->SpawnPlayers(true);
        for (Hero* hero : heroes->pHeros())
            if (hero) FillUp(hero);
    }
    if (MonsterManager* monsters = MonsterManager::Instance(); monsters && _mazeStage) {
        const std::vector<MazeData::RewardInfo> rewards(_mazeStage->_rewards.begin(),
                                                        _mazeStage->_rewards.end());
        monsters->Spawn_MazeMonsters(_mazeStage->_tableInfo, rewards);
        // The index of the one reward this stage pays. The box shows the same entry that Credit
        // later books. A negative or too large index, or a boss stage, gives no box, and play then
        // ends with the last monster.
        const int32_t pick = _mazeStage->_rewardIndex;
        if (_mazeStage->_tableInfo && _mazeStage->_tableInfo->_boss == 0 && pick >= 0 &&
            pick < static_cast<int32_t>(_mazeStage->_rewards.size())) {
            Monster* box = monsters->Spawn_MazeBox(_mazeStage->_rewards[static_cast<size_t>(pick)]);
            // Held off the lane until the monsters are dead.
            if (box && map) map->RemoveFromMap(box);
            _mazeBox = box;
        }
    }
    if (heroes) heroes->pAutoSkillRemainTime_Ally(0);
    // Comes after heroes and monsters are in place. The flags are reset before the stage-start
    // abilities are applied, so one that is set while applying them is kept.
    InitOncePerFightFlags();
    WeaponAbilityManager::Apply_Abuff_OnStageStart();
}

void GameState_Maze_Stage_Enter::Tick() {
    // Set-up advances only the game data and does not call TickBattle, unlike the play state that
    // follows.
    _gameData->Tick();
}
void GameState_Maze_Stage_Enter::Tick_Slow() {
    _gameData->Tick_Slow();
}
void GameState_Maze_Stage_Enter::LateTick() {
    LateTickLane(false, false, _uiMain.Get(), _uiWeaponGenerator.Get());
}

// --- play (8)

MAZE_GAME_TICKS(GameState_Maze_Stage_Play)

void GameState_Maze_Stage_Play::Enter(const FSMParams& parameters) {
    _mazeItem = ItemOf(parameters);
    _monMazeBox = nullptr;
    // A missing or differently typed box leaves the Ref empty, and the stage is then won as soon
    // as the monsters are gone.
    if (parameters.size() > 1)
        if (const auto* box = std::any_cast<engine::Ref<Monster>>(&parameters[1])) _monMazeBox = *box;
    ObserverSystem::Handler::RegListner(this, EType::OnBtnMazeExit);
    FindPanels(_uiMain, _uiWeaponGenerator);
    // Touch skills are usable only between this Enter and Exit, which turns them off again however
    // the stage ends.
    if (UIPanel_Formation* formation = Formation()) formation->SetUseSkillAble(true);
    if (BattleManager* battle = BattleManager::Instance()) battle->ClearSkillInfo();
    _isAllDied = false;
    _allDieTime = 0;
}

void GameState_Maze_Stage_Play::Exit() {
    FSMState::Exit();
    if (UIPanel_Formation* formation = Formation()) formation->SetUseSkillAble(false);
    if (UIPanel_Maze_Stage* panel = StagePanel()) panel->OnEndStage();
    StopMusic(1.0f);
}

void GameState_Maze_Stage_Play::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == EType::OnBtnMazeExit) OnBtnExitMaze();
}

void GameState_Maze_Stage_Play::OnBtnExitMaze() {
    // Nothing is sent: the server closes the open attempt at the next entry or roll.
    CountAttempt(_gameData);
    pFsm()->ChangeState(EGameState::Maze_Exit, true, {});
}

void GameState_Maze_Stage_Play::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Maze_Stage_Play::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}

void GameState_Maze_Stage_Play::LateTick() {
    LateTickLane(true, true, _uiMain.Get(), _uiWeaponGenerator.Get());
    Map* map = Map::Instance();
    if (!map) return;
    const std::vector<Monster*>& monsters = map->pMonsters();
    // The clock stops with the last monster's HP, before its death ends and before the box.
    if (_mazeData->pIsPlay()) {
        bool anyHp = false;
        for (const Monster* m : monsters)
            if (m && m->pStatus() && m->pStatus()->_hp > 0) anyHp = true;
        if (!anyHp) _mazeData->OnStopPlay();
    }
    // The box joins the lane only when every monster counts as dead, not merely at zero HP; an
    // empty list qualifies too. Once the box is added, the Ref is cleared, so the stage is won
    // when the box itself has left the list.
    if (Monster* box = _monMazeBox.Get()) {
        bool allDead = true;
        for (const Monster* m : monsters)
            if (m && !m->IsDied()) allDead = false;
        if (allDead) {
            map->AddToMap(box);
            _monMazeBox = nullptr;
        }
    } else if (monsters.empty()) {
        pFsm()->ChangeState(EGameState::Maze_Stage_Success, true, {_mazeItem, false});
        return;
    }
    // While the countdown runs, the time limit is no longer looked at. The win was tested above,
    // so monsters that still fall during these seconds turn the lost party into a success.
    if (_isAllDied) {
        _allDieTime -= engine::Time::deltaTime();
        if (_allDieTime < 0) pFsm()->ChangeState(EGameState::Maze_Stage_Fail, true, {_mazeItem});
        return;
    }
    // Tested after the win, so clearing the stage in the very frame the time runs out still
    // counts.
    if (_mazeData->pPlayTime_Cur() >= _mazeData->pPlayTime_Max()) {
        pFsm()->ChangeState(EGameState::Maze_Stage_Fail, true, {_mazeItem});
        return;
    }
    // No living hero, including an empty party or no hero manager, starts the countdown instead of
    // failing at once.
    bool anyAlive = false;
    if (HeroManager* heroes = HeroManager::Instance())
        for (const auto& slot : heroes->pPlayers())
            if (const Hero* hero = slot.Get(); hero && !hero->IsDied()) anyAlive = true;
    if (!anyAlive) {
        _isAllDied = true;
        _allDieTime = kAllDieSeconds;
    }
}

// --- success (9)

MAZE_GAME_TICKS(GameState_Maze_Stage_Success)

void GameState_Maze_Stage_Success::Enter(const FSMParams& parameters) {
    _mazeItem = ItemOf(parameters);
    _isSweep = BoolAt(parameters, 1);
    ObserverSystem::Handler::RegListner(this, EType::OnBtnCloseMazeResult);
    FindPanels(_uiMain, _uiWeaponGenerator);
    // Reset on each entry, because the same state object serves stage after stage and an old flag
    // would let ChangeState run too early.
    _isUIResultClose = _isUpdateComplete = _isAllClear = _isLeave = false;
    CountAttempt(_gameData);
    PlaySfx(SoundManager::ESFX::Content_Success);
    StartRoutine(CoUpdate(), {.name = "GameState_Maze_Stage_Success.CoUpdate"});
}

engine::Routine GameState_Maze_Stage_Success::CoUpdate() {
    struct Cleared {
        int32_t next = 0, remain = -1;
        int64_t base = 0, bonus = 0, bonus2 = 0;
    };
    auto report = std::make_shared<Report>();
    auto cleared = std::make_shared<Cleared>();
    Report* r = report.get();
    // Without a stage there is nothing to report or credit, so the maze is left at once.
    if (!_mazeItem || !_mazeItem->_stage) {
        pFsm()->ChangeState(EGameState::Maze_Exit, true, {});
        co_return;
    }
    // Taken once before the loop, so a resend carries the same number as the first try. A sweep
    // sends -1, which differs from a real clear with 0 seconds left.
    const int32_t remainTime = _isSweep ? -1 : WholeSecondsLeft(*_mazeData);
    cleared->remain = remainTime;
    int32_t refusals = 0;
    while (true) {
        // Locks touches only while the request is out. The lock is lifted before a refusal is
        // shown, or its buttons could not be pressed, and set again for the next try.
        ShowPanel(EUIPanelType::TouchLock);
        r->isDone = false;
        WebClient::OnClearMazeResult onCleared = [report, cleared](int32_t result, int32_t next,
                                                                   int32_t remain, int64_t base,
                                                                   int64_t bonus, int64_t bonus2) {
            // Only the first answer to a request counts; a second one finds the flag set and
            // changes nothing.
            if (report->isDone) return;
            report->result = result;
            if (result == 1) *cleared = Cleared{next, remain, base, bonus, bonus2};
            report->isDone = true;
        };
        WebClient::Instance()->ClearMaze(_mazeItem, _mazeItem ? _mazeItem->_stage : nullptr, remainTime,
                                         std::move(onCleared));
        while (!r->isDone) co_await engine::NextFrame();
        HidePanel(EUIPanelType::TouchLock);
        if (r->result == 1) break;
        ++refusals;
        co_await AskAfterRefusal(report, TableManager::GetString(kTextClearFailed, r->result), refusals,
                                 kRefusalsBeforeLeave);
        if (r->leave) {
            // Left without the report: the ticket stays spent, nothing is credited.
            _mazeData->OnStopPlay();
            pFsm()->ChangeState(EGameState::Maze_Exit, true, {});
            co_return;
        }
    }
    const Cleared got = *cleared;
    // Has to run before the lines below change the item: it books the rewards of the current stage
    // and files the pick under the current stage index.
    Credit(got.base, got.bonus, got.bonus2, got.next);
    _mazeData->OnStopPlay();
    ShowResult(_mazeItem, true, got.remain, got.base, got.bonus, got.bonus2);
    // The finished stage is dropped only after crediting and the result panel, which both read it.
    // The item then waits for the next roll to go on.
    _mazeItem->_stage = nullptr;
    _mazeItem->_stageIndex = got.next;
    // A next index of 0 means the last stage is done. The highest cleared maze only rises: key 5
    // replaces 3, while clearing 3 again leaves 5.
    if (got.next == 0) {
        _isAllClear = true;
        if (_mazeItem->_tableInfo && _mazeData->pClearItemKey() < _mazeItem->_tableInfo->_key)
            _mazeData->pClearItemKey(_mazeItem->_tableInfo->_key);
    }
    CameraFadeOut(0.5f);
    if (_isAllClear) {
        co_await engine::WaitForSecondsRealtime(0.5);
    } else {
        // Noted before the request, so its time counts toward the half-second fade. A reply after
        // 0.2 seconds waits 0.3 more, and one after 2 seconds waits no longer.
        const double noted = engine::Time::realtimeSinceStartup();
        refusals = 0;
        while (true) {
            r->isDone = false;
            std::function<void(int32_t)> onRolled = [report](int32_t result) {
                if (report->isDone) return;
                report->result = result;
                report->isDone = true;
            };
            WebClient::Instance()->GetMazeItem(_mazeItem, false, std::move(onRolled));
            while (!r->isDone) co_await engine::NextFrame();
            if (r->result == 1) break;
            ++refusals;
            co_await AskAfterRefusal(report, TableManager::GetString(kTextNextFailed, r->result), refusals,
                                     kRefusalsBeforeLeave);
            if (r->leave) {
                // Without the next roll the maze cannot go on; what the clear earned is kept.
                _isAllClear = true;
                break;
            }
        }
        while (engine::Time::realtimeSinceStartup() - noted < 0.5) co_await engine::NextFrame();
    }
    // Runs when the fade is over, on the path to the next stage and on the one out of the maze
    // alike.
    ResetLane();
    // The routine and the close button can finish in either order. Each sets its own flag and then
    // tests the other's, so the later one changes the state.
    _isUpdateComplete = true;
    if (_isUIResultClose) ChangeState();
}

void GameState_Maze_Stage_Success::Credit(int64_t base, int64_t bonus, int64_t bonus2, int32_t next) {
    const std::shared_ptr<MazeStageInfo> stage = _mazeItem ? _mazeItem->_stage : nullptr;
    if (!stage) return;
    const bool boss = IsBossStage(_mazeItem.get());
    for (size_t i = 0; i < stage->_rewards.size(); ++i) {
        // A boss stage pays the whole list and any other stage only the pick: with index 2 of four
        // rewards, just the third is booked.
        if (!boss && static_cast<int32_t>(i) != stage->_rewardIndex) continue;
        const MazeData::RewardInfo& reward = stage->_rewards[i];
        const int64_t amount = reward._parameter;
        switch (static_cast<EItemType>(reward._itemType)) {
            case EItemType::WeaponStone_2:
                _gameData->SetWeaponStone_2(
                    engine::num::SaturatingAdd(_gameData->GetWeaponStone_2(), amount));
                break;
            case EItemType::WeaponStone_1:
                _gameData->SetWeaponStone_1(
                    engine::num::SaturatingAdd(_gameData->GetWeaponStone_1(), amount));
                break;
            case EItemType::RelicStone:
                _gameData->SetRelicStone(engine::num::SaturatingAdd(_gameData->GetRelicStone(), amount));
                break;
            // Types other than these three stones change no balance here.
            default:
                break;
        }
    }
    // The three parts and the balance are added pairwise with a cap, so a huge sum stops at the
    // limit instead of wrapping to a negative balance. 100 points with 50, 10 and 5 become 165.
    const int64_t points = engine::num::SaturatingAdd(
        _gameData->GetMazePoint(),
        engine::num::SaturatingAdd(base, engine::num::SaturatingAdd(bonus, bonus2)));
    _gameData->SetMazePoint(points);
    auto& taken = _mazeItem->_rewards;
    // Between stages the pick's type and grade are noted at the place of the stage just cleared.
    // Both indices are checked first, so an odd one records nothing.
    if (next != 0) {
        const int32_t at = _mazeItem->_stageIndex;
        const int32_t pick = stage->_rewardIndex;
        if (at >= 0 && at < static_cast<int32_t>(taken.size()) && pick >= 0 &&
            pick < static_cast<int32_t>(stage->_rewards.size())) {
            const auto& picked = stage->_rewards[static_cast<size_t>(pick)];
            taken[static_cast<size_t>(at)] = {static_cast<EItemType>(picked._itemType),
                                              static_cast<Table_Enums::EOption_Grade>(picked._optionGrade)};
        }
    } else {
        // The maze is finished, so the notes on taken rewards are wiped for the next run while
        // their number stays the same.
        for (auto& entry : taken) entry = {EItemType::None, Table_Enums::EOption_Grade::None};
    }
}

void GameState_Maze_Stage_Success::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type != EType::OnBtnCloseMazeResult) return;
    _isUIResultClose = true;
    if (_isUpdateComplete) ChangeState();
}

void GameState_Maze_Stage_Success::ChangeState() {
    // Undoes the routine's fade out, which would otherwise leave the next state dark.
    CameraFadeIn(0.5f);
    if (_isAllClear) {
        // The result panel is not hidden on this path, because the exit state hides it under its
        // own fade.
        pFsm()->ChangeState(EGameState::Maze_Exit, true, {});
        return;
    }
    HidePanel(EUIPanelType::Maze_Stage_Result);
    pFsm()->ChangeState(EGameState::Maze_Stage_Next, true, {_mazeItem});
}

void GameState_Maze_Stage_Success::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Maze_Stage_Success::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
void GameState_Maze_Stage_Success::LateTick() {
    LateTickLane(true, false, _uiMain.Get(), _uiWeaponGenerator.Get());
}

// --- failure (10)

void GameState_Maze_Stage_Fail::OnInited() {
    _gameData = &GameData::Instance();
    _mazeData = &_gameData->pMazeData();
}
void GameState_Maze_Stage_Fail::Tick_Sec1() {}
void GameState_Maze_Stage_Fail::Tick_Min1() {}

void GameState_Maze_Stage_Fail::Enter(const FSMParams& parameters) {
    _mazeItem = ItemOf(parameters);
    ObserverSystem::Handler::RegListner(this, EType::OnBtnCloseMazeResult);
    FindPanels(_uiMain, _uiWeaponGenerator);
    _isUIResultClose = _isUpdateComplete = _isLeave = false;
    CountAttempt(_gameData);
    PlaySfx(SoundManager::ESFX::Content_Fail);
    StartRoutine(CoUpdate(), {.name = "GameState_Maze_Stage_Fail.CoUpdate"});
}

engine::Routine GameState_Maze_Stage_Fail::CoUpdate() {
    auto report = std::make_shared<Report>();
    Report* r = report.get();
    int32_t refusals = 0;
    while (true) {
        r->isDone = false;
        std::function<void(int32_t)> onFailed = [report](int32_t result) {
            if (report->isDone) return;
            report->result = result;
            report->isDone = true;
        };
        // The failure is reported before the result is shown. A refusal asks and sends again, as
        // after a clear, but the only result needed back is the status.
        WebClient::Instance()->FailMaze(std::move(onFailed));
        while (!r->isDone) co_await engine::NextFrame();
        if (r->result == 1) break;
        ++refusals;
        co_await AskAfterRefusal(report, Fmt("MAZE FAIL, ERROR {0}", r->result), refusals,
                                 kRefusalsBeforeLeave);
        if (r->leave) {
            _mazeData->OnStopPlay();
            pFsm()->ChangeState(EGameState::Maze_Exit, true, {});
            co_return;
        }
    }
    _mazeData->OnStopPlay();
    // Shows no gains, and the time left: with the party down at 12.3 of 60 seconds it is 47, and
    // after a timeout 0.
    ShowResult(_mazeItem, false, WholeSecondsLeft(*_mazeData), 0, 0, 0);
    CameraFadeOut(1.0f);
    co_await engine::WaitForSecondsRealtime(1.0);
    ResetLane();
    _isUpdateComplete = true;
    // When the panel was closed early, the rebuilt lane stays dark another 0.2 seconds before the
    // fade in; closing it later goes through OnEvent without this pause.
    if (_isUIResultClose) {
        co_await engine::WaitForSecondsRealtime(0.2);
        ChangeState();
    }
}

void GameState_Maze_Stage_Fail::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type != EType::OnBtnCloseMazeResult) return;
    _isUIResultClose = true;
    if (_isUpdateComplete) ChangeState();
}

void GameState_Maze_Stage_Fail::ChangeState() {
    CameraFadeIn(0.5f);
    HidePanel(EUIPanelType::Maze_Stage_Result);
    // Nothing here clears the item's stage or moves its index, unlike after a clear, so the
    // waiting state is handed the stage that was just lost.
    pFsm()->ChangeState(EGameState::Maze_Stage_Next, true, {_mazeItem});
}

void GameState_Maze_Stage_Fail::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Maze_Stage_Fail::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
void GameState_Maze_Stage_Fail::LateTick() {
    LateTickLane(true, false, _uiMain.Get(), _uiWeaponGenerator.Get());
}

// --- next (11)

MAZE_GAME_TICKS(GameState_Maze_Stage_Next)

void GameState_Maze_Stage_Next::Enter(const FSMParams& parameters) {
    _mazeItem = ItemOf(parameters);
    FindPanels(_uiMain, _uiWeaponGenerator);
    // Only the waiting state also listens for the mission shortcut. OnEvent handles that message
    // itself, because Buttons does not know it.
    Listen(this, true);
    if (UIPanel_Maze_Stage* panel = StagePanel()) {
        panel->OnWaitingEnterStage();
        panel->DoEnterFadeIn();
    }
    PlayMusic(EMusic::Maze_Enter);
}

void GameState_Maze_Stage_Next::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == EType::OnBtnMissionShortcut) {
        OnBtnGotoMissionShortcut();
        return;
    }
    Buttons(this, msg);
}

void GameState_Maze_Stage_Next::OnBtnEnterMazeStage() {
    pFsm()->ChangeState(EGameState::Maze_Stage_Enter, true, {_mazeItem});
}
void GameState_Maze_Stage_Next::OnBtnRetreatMazeStage() {
    pFsm()->ChangeState(EGameState::Maze_Stage_Retreat, true, {_mazeItem});
}
void GameState_Maze_Stage_Next::OnBtnExitMaze() {
    pFsm()->ChangeState(EGameState::Maze_Exit, true, {});
}
void GameState_Maze_Stage_Next::OnBtnMazeSweep() {
    if (_mazeItem && _mazeData->IsClear(*_mazeItem))
        pFsm()->ChangeState(EGameState::Maze_Stage_Success, true, {_mazeItem, true});
}
void GameState_Maze_Stage_Next::OnBtnGotoMissionShortcut() {
    // The flag makes the exit state open the missions instead of the world map and the maze list.
    pFsm()->ChangeState(EGameState::Maze_Exit, true, {true});
}

void GameState_Maze_Stage_Next::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Maze_Stage_Next::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
void GameState_Maze_Stage_Next::LateTick() {
    LateTickLane(false, false, _uiMain.Get(), _uiWeaponGenerator.Get());
}

// --- retreat (12)

MAZE_GAME_TICKS(GameState_Maze_Stage_Retreat)

void GameState_Maze_Stage_Retreat::Enter(const FSMParams& parameters) {
    _mazeItem = ItemOf(parameters);
    FindPanels(_uiMain, _uiWeaponGenerator);
    StartRoutine(CoUpdate(), {.name = "GameState_Maze_Stage_Retreat.CoUpdate"});
}

engine::Routine GameState_Maze_Stage_Retreat::CoUpdate() {
    CameraFadeOut(1.0f);
    StopMusic(1.0f);
    PlaySfx(SoundManager::ESFX::Maze_Retreat);
    // The heroes play their retreat while the camera fades. The second of waiting lets both finish
    // before the party is spawned anew.
    if (HeroManager* heroes = HeroManager::Instance())
        for (Hero* hero : heroes->pHeros())
            if (hero) hero->DoRetreat();
    co_await engine::WaitForSecondsRealtime(1.0);
    if (CameraManager* camera = CameraManager::Instance()) camera->InitPosition();
    if (HeroManager* heroes = HeroManager::Instance()) {
        heroes->SpawnPlayers(true);
        Map* map = Map::Instance();
        const std::vector<Hero*>& list = heroes->pHeros();
        for (size_t i = 0; i < list.size(); ++i) {
            Hero* hero = list[i];
            if (!hero) continue;
            // The line-up repeats that of LineUpAtEntry, with two differences: the heroes are
            // turned to direction 1, and only their cooldowns are reset here, not HP and MP.
            hero->SetDirection(1);
            if (map) hero->pPos(map->GetPos_AllianceInMazeEntry(static_cast<int32_t>(i)));
            hero->ApplyPos();
            hero->ChangeStateToNothing();
            hero->PlayAnim(ECharacterAnimType::Idle, true);
            hero->InitCoolTime();
        }
    }
    co_await engine::WaitForSecondsRealtime(0.5);
    CameraFadeIn(1.0f);
    pFsm()->ChangeState(EGameState::Maze_Stage_Next, true, {_mazeItem});
}

void GameState_Maze_Stage_Retreat::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Maze_Stage_Retreat::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
void GameState_Maze_Stage_Retreat::LateTick() {
    LateTickLane(false, false, _uiMain.Get(), _uiWeaponGenerator.Get());
}

// --- exit (6)

MAZE_GAME_TICKS(GameState_Maze_Exit)

void GameState_Maze_Exit::Enter(const FSMParams& parameters) {
    // An exit without parameters, which is the usual one, reads as false.
    _isShowMissionUI = BoolAt(parameters, 0);
    FindPanels(_uiMain, _uiWeaponGenerator);
    StartRoutine(CoUpdate(), {.name = "GameState_Maze_Exit.CoUpdate"});
}

engine::Routine GameState_Maze_Exit::CoUpdate() {
    StopMusic(1.0f);
    if (GameBGMManager* bgm = GameBGMManager::Instance())
        bgm->Play(1.0f, {EMusic::Stage_1, EMusic::Stage_2, EMusic::Stage_3});
    if (UIManager* ui = UIManager::Instance()) ui->FadeOut(kFadeSeconds, false);
    // The screen must be dark before the lane is emptied and the panels are swapped.
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    if (UIPanel_Main* main = _uiMain.Get()) main->ShowMergeBeam(true);
    DespawnLane(true);
    // Both maze panels are closed before the normal ones open. The result can still be up here,
    // since a finished maze leaves it open.
    HidePanel(EUIPanelType::Maze_Stage);
    HidePanel(EUIPanelType::Maze_Stage_Result);
    for (EUIPanelType type : {EUIPanelType::HUD, EUIPanelType::QuartzCollector, EUIPanelType::Main,
                              EUIPanelType::WeaponGenerator})
        ShowPanel(type);
    if (_isShowMissionUI) {
        ShowPanel(EUIPanelType::Mission);
    } else {
        ShowPanel(EUIPanelType::WorldMap);
        ShowPanel(EUIPanelType::Maze_List);
    }
    ShowPanel(EUIPanelType::MenuController);
    WeaponManager::RefreshAll(true);
    if (UIManager* ui = UIManager::Instance()) ui->FadeIn(kFadeSeconds, false);
    // Gives the formation back to the normal stage, after entry had turned off dragging, touch
    // skills and the gold level.
    if (UIPanel_Formation* formation = Formation()) formation->SetStageUse();
    // These parameters are told apart by position and exact type, so keep the order and the float
    // suffix: std::any would store 0.0 as a double. The change does not wait for the fade in to
    // end.
    pFsm()->ChangeState(EGameState::Stage_Enter, true, {false, false, false, true, 0.0f});
}

void GameState_Maze_Exit::Tick() {
    _gameData->Tick();
    TickBattle();
}
void GameState_Maze_Exit::Tick_Slow() {
    _gameData->Tick_Slow();
    TickBattleSlow();
}
void GameState_Maze_Exit::LateTick() {
    LateTickLane(true, true, _uiMain.Get(), _uiWeaponGenerator.Get());
}
