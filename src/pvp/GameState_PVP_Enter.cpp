/*
 * Runs the lobby before a match and holds the static arena helpers that the neighbouring states
 * call too. Enter registers for the button messages and starts CoUpdate, which rebuilds the arena
 * through SetUpArena while the gate is shut; in the normal league a second routine claims
 * outstanding rewards beside it. SetUpArena clears the old entities, swaps the panels and spawns
 * both parties, with the opponent read from GameData. OnEvent turns messages into state changes or
 * a respawn of the opponent. The static helpers take the mode as an argument, because their
 * callers may be other states.
 */
#include "pvp/GameState_PVP_Enter.h"

#include <malloc.h>

#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "battle/Status.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "net/WebClient.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "pvp/UIPanel_PVP_Game_Enter.h"
#include "pvp/UIPanel_PVP_Game_HUD.h"
#include "pvp/UIPanel_PVP_Promote.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/WeaponManager.h"

using Msg = ObserverSystem::EType;

namespace {

// The flag means stage use, the reverse of what the function name suggests: false turns off
// dragging, skill use and the gold level display.
void SetFormationForPVP(bool isStage) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (auto* formation = dynamic_cast<UIPanel_Formation*>(ui->ShowPanel(EUIPanelType::Formation))) {
        formation->SetDragAble(isStage);
        formation->SetUseSkillAble(isStage);
        formation->ShowGoldLevel(isStage);
    }
}

// Idle where it stands, at full HP and MP, with no skill waiting.
void Stand(Hero* hero, engine::Vec3 pos) {
    hero->pPos(pos);
    hero->ChangeStateToNothing();
    hero->PlayAnim(ECharacterAnimType::Idle, true);
    if (Status* status = hero->pStatus()) {
        // The maxima are calculated at this moment, so weapon stats have to be refreshed before a
        // hero is stood up; SetUpArena keeps that order.
        status->_hp = status->pHpMax_Cal();
        status->pMp(status->pMpMax_Cal());
    }
    hero->InitCoolTime();
}

// A missing UI manager counts as "not showing", so a wait built on this ends instead of hanging.
bool WaitingOn(EUIPanelType type) {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsShowPanel(type);
}

}  // namespace

// Also called by the exit state. The managers let go of their own entities first and the resource
// manager's sweep over the pooled objects comes last.
void GameState_PVP_Enter::DespawnArena() {
    if (auto* m = HeroManager::Instance()) m->DespawnAll();
    if (auto* m = MonsterManager::Instance()) m->DespawnAll();
    if (auto* m = ProjectileManager::Instance()) m->DespawnAll();
    if (auto* m = MapObjectManager::Instance()) m->DespawnAll();
    if (auto* m = DropItemManager::Instance()) m->DespawnAll();
    if (auto* r = ResourceManager::Instance()) r->DespawnAllGbj();
}

// The ticks use these pointers without a null test, so this has to run before the state is ticked.
void GameState_PVP_Enter::OnInited() {
    _gameData = &GameData::Instance();
    _pvpData = &_gameData->pPVPData();
}

void GameState_PVP_Enter::Enter(const FSMParams& parameters) {
    // With no parameter the mode is the normal league. A first parameter that holds anything but
    // an EPVPType makes any_cast throw.
    _pvpType = parameters.empty() ? EPVPType::NormalLeague : std::any_cast<EPVPType>(parameters.at(0));
    for (Msg type :
         {Msg::OnBtnPVPExit, Msg::OnBtnEnterPVP, Msg::OnBtnPVPChangeEnemy, Msg::OnPVPKnockoutStageUpdate})
        ObserverSystem::Handler::RegListner(this, type);
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
    }
    SetFormationForPVP(false);
    // Set before OnPVPEnter goes out, so a listener that asks for the content type already gets
    // the PVP one.
    switch (_pvpType) {
        case EPVPType::KnockoutStage:
            _gameData->SetContentType(EContentType::PVP_KnockoutStage);
            break;
        case EPVPType::Championship:
            _gameData->SetContentType(EContentType::PVP_Championship);
            break;
        default:
            _gameData->SetContentType(EContentType::PVP_NormalLeague);
            break;
    }
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPEnter());
    engine::StartRoutine(this, CoUpdate(), {.name = "GameState_PVP_Enter.CoUpdate"});
    // Runs alongside CoUpdate and does not wait for the gate. The other modes have no reward to
    // claim here.
    if (_pvpType == EPVPType::NormalLeague)
        engine::StartRoutine(this, CoTakeReward_NormalLeague(), {.name = "GameState_PVP_Enter.CoTakeReward"});
}

void GameState_PVP_Enter::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case Msg::OnBtnPVPExit:
            pFsm()->ChangeState(EGameState::PVP_Exit, true, {});
            break;
        case Msg::OnBtnEnterPVP:
            pFsm()->ChangeState(EGameState::PVP_Game_Enter, true, {_pvpType});
            break;
        // Nothing is fetched here: SpawnEnemies reads the opponent that GameData holds, so the
        // sender must have stored the new one before it sends the message. The player's own change
        // shows the effects, a knockout update swaps without them.
        case Msg::OnBtnPVPChangeEnemy:
            SpawnEnemies(true);
            break;
        case Msg::OnPVPKnockoutStageUpdate:
            SpawnEnemies(false);
            break;
        default:
            break;
    }
}

engine::Routine GameState_PVP_Enter::CoUpdate() {
    if (auto* bgm = GameBGMManager::Instance()) bgm->Stop();
    if (auto* camera = CameraManager::Instance()) camera->DoFadeIn(0);
    if (UIManager* ui = UIManager::Instance()) ui->PVPGateClose(kGateSeconds);
    // The wait is as long as the gate's closing time, 1.0 second each, so the arena is not torn
    // down in view. With the 0.3 second pause and the opening, the routine takes about 2.3 seconds
    // of real time, whatever the game's time scale is.
    co_await engine::WaitForSecondsRealtime(kCloseSeconds);
    SoundManager::Instance()->PlayMusic(SoundManager::EMusic::PVP_Enter, true, 1.0f, 1.0f);
    SetUpArena(_pvpType);
    co_await engine::WaitForSecondsRealtime(kSetUpSeconds);
    if (UIManager* ui = UIManager::Instance()) ui->PVPGateOpen(kGateSeconds);
    co_await engine::WaitForSecondsRealtime(kGateSeconds);
}

// The order matters: old entities go before the new ones spawn, weapons are refreshed before Stand
// reads the HP and MP maxima, and the map is prepared before it is asked for places. A
// championship gets neither HUD nor lobby panel here, but its players still spawn.
void GameState_PVP_Enter::SetUpArena(EPVPType type) {
    UIManager* ui = UIManager::Instance();
    if (ui)
        if (auto* main = dynamic_cast<UIPanel_Main*>(ui->FindPanel(EUIPanelType::Main)))
            main->ShowMergeBeam(false);
    if (auto* texts = InGameTextManager::Instance()) texts->Clear();
    DespawnArena();
    if (ui) {
        if (auto* collector =
                dynamic_cast<UIPanel_DropItemCollector*>(ui->FindPanel(EUIPanelType::DropItemCollector)))
            collector->ClearDropItems();
        for (EUIPanelType t : {EUIPanelType::WorldMap, EUIPanelType::PVP_Enter, EUIPanelType::MenuController,
                               EUIPanelType::HUD, EUIPanelType::QuartzCollector})
            ui->HidePanel(t);
        ui->HidePanel(EUIPanelType::Main);
        ui->HidePanel(EUIPanelType::WeaponGenerator);
    }
    // False takes the gold levels out of the stats; RestoreStageWeapons is the counterpart and has
    // to follow when the mode is left.
    WeaponManager::RefreshAll(false);
    if (ui && (type == EPVPType::NormalLeague || type == EPVPType::KnockoutStage))
        if (auto* hud = dynamic_cast<UIPanel_PVP_Game_HUD*>(ui->ShowPanel(EUIPanelType::PVP_Game_HUD)))
            hud->Init(type);
    if (ui && type == EPVPType::NormalLeague) {
        if (auto* lobby = dynamic_cast<UIPanel_PVP_Game_Enter*>(ui->ShowPanel(EUIPanelType::PVP_Game_Enter)))
            lobby->Init(type, false);
    } else if (ui && type == EPVPType::KnockoutStage) {
        ui->ShowPanel(EUIPanelType::PVP_Knockout_stage);
    }
    Map* map = Map::Instance();
    if (map) map->Init_PVP();
    if (auto* camera = CameraManager::Instance())
        if (auto* rig = camera->pTrans()) rig->SetPosition({1.8f, 0, 0});
    if (HeroManager* heroes = HeroManager::Instance()) {
        heroes->SpawnPlayers(false);
        auto& players = heroes->pPlayers();
        // The slot index picks the place, and an empty slot keeps its number: with slots 0 and 2
        // filled, the heroes stand at places 0 and 2, not 0 and 1.
        for (size_t i = 0; i < players.size(); ++i)
            if (Hero* hero = players[i].Get())
                Stand(hero,
                      map ? map->GetPos_AllianceInPVPEntry_Enter(static_cast<int32_t>(i)) : engine::Vec3{});
    }
    SpawnEnemies(type, false);
    // Comes after both parties have spawned, so that the new heroes are there when the drawing
    // order is worked out.
    if (map) map->RefreshSortingLayerAndOrder();
    // The gate covers the screen: a good moment to hand freed pages back.
    malloc_trim(0);
}

void GameState_PVP_Enter::SpawnEnemies(bool isEffect) {
    SpawnEnemies(_pvpType, isEffect);
}

// Replaces the whole enemy party. The old one is removed before the new opponent is looked up, so
// when there is no opponent the enemy side is left empty.
void GameState_PVP_Enter::SpawnEnemies(EPVPType type, bool isEffect) {
    HeroManager* heroes = HeroManager::Instance();
    if (!heroes) return;
    // The escape effect is shown on the heroes themselves, so it has to come before they are
    // despawned.
    if (isEffect)
        for (auto& slot : heroes->pPVPEnemies())
            if (Hero* hero = slot.Get())
                hero->ShowEffect(kEffectEscape, Table_Enums::ECharBoneType::Body_Center, false);
    heroes->DespawnPvpEnemies();
    GameData& game = GameData::Instance();
    const OtherPlayerInfo* enemy = nullptr;
    if (type == EPVPType::KnockoutStage)
        enemy = &game._knockout_stage_competitor;
    else if (type == EPVPType::NormalLeague)
        enemy = game.pPVPData().pNorInfo().pEnemy().get();
    // A championship always ends here, since neither branch above gives it an opponent.
    if (!enemy) return;
    heroes->SpawnPvpEnemies(enemy->pWeapons(), enemy->pEquipedSkins());
    Map* map = Map::Instance();
    auto& slots = heroes->pPVPEnemies();
    for (size_t i = 0; i < slots.size(); ++i) {
        Hero* hero = slots[i].Get();
        if (!hero) continue;
        Stand(hero, map ? map->GetPos_EnemyInPVPEntry_Enter(static_cast<int32_t>(i)) : engine::Vec3{});
        if (isEffect) {
            // The position is applied before the effect is asked for, so the effect is not started
            // on a hero whose new place is still pending.
            hero->ApplyPos();
            hero->ShowEffect(kEffectChange, Table_Enums::ECharBoneType::Body_Center, false);
        }
    }
}

// Refills without touching position, animation or cool times, which is why it can run every frame
// where Stand could not. Enemies are left out.
void GameState_PVP_Enter::TopUpPlayers() {
    HeroManager* heroes = HeroManager::Instance();
    if (!heroes) return;
    for (auto& slot : heroes->pPlayers())
        if (Hero* hero = slot.Get())
            if (Status* status = hero->pStatus()) {
                status->_hp = status->pHpMax_Cal();
                status->pMp(status->pMpMax_Cal());
            }
}

void GameState_PVP_Enter::RestoreStageWeapons() {
    WeaponManager::RefreshAll(true);
}

engine::Routine GameState_PVP_Enter::CoTakeReward_NormalLeague() {
    // One take after the other, each a routine of its own.
    if (!_pvpData->pNorInfo().pIsTakeSeason()) co_await CoTakeReward(&WebClient::TakePvpNorSeason, true);
    // Read only after the season take has ended, its promotion panel closed included, so the two
    // panels never compete for the screen.
    if (!_pvpData->pNorInfo().pIsTakeAdvancement())
        co_await CoTakeReward(&WebClient::TakePvpNorAdvancement, false);
}

// A take that fails shows its own box and nothing else: no promotion panel for a reward
// the server did not give, and the caller goes on with the next take.
engine::Routine GameState_PVP_Enter::CoTakeReward(void (WebClient::*take)(std::function<void(bool)>),
                                                  bool isSeason) {
    WebClient* client = WebClient::Instance();
    if (!client) co_return;
    // The optional tells three cases apart: empty while the reply is pending, then true or false.
    // A plain bool could not separate "refused" from "not answered yet".
    auto result = std::make_shared<std::optional<bool>>();
    // The callback holds its own share of the result, so a reply that comes after this routine is
    // gone still writes to live memory.
    std::function<void(bool)> done = [result](bool ok) { *result = ok; };
    (client->*take)(std::move(done));
    // The wait's predicate holds a plain pointer: the compiler we build with destroys a
    // temporary of an awaited expression twice, which released a captured shared pointer
    // once too often (the sanitizer caught it); `result` itself outlives the wait.
    co_await engine::WaitUntil([flag = result.get()] { return flag->has_value(); });
    if (!**result) co_return;
    // The mail request gets no callback and is not waited for; the promotion panel comes up
    // regardless.
    client->GetMail(nullptr);
    UIManager* ui = UIManager::Instance();
    auto* promote =
        ui ? dynamic_cast<UIPanel_PVP_Promote*>(ui->ShowPanel(EUIPanelType::PVP_Promote)) : nullptr;
    if (!promote) co_return;
    if (isSeason)
        promote->Show_Season();
    else
        promote->Show_Advancement();
    // Holding the routine here is what keeps the caller from starting the next take while the
    // panel is open.
    co_await engine::WaitWhile([] { return WaitingOn(EUIPanelType::PVP_Promote); });
}

void GameState_PVP_Enter::Tick() {
    _gameData->Tick();
    // Tested after GameData has ticked, so the remaining time is this frame's. The return skips
    // the refill once the state is being left.
    if (!PVPData::IsOpeningHours(_gameData->pRemainTimeOfToday())) {
        pFsm()->ChangeState(EGameState::PVP_Exit, true, {});
        return;
    }
    TopUpPlayers();
}

void GameState_PVP_Enter::Tick_Slow() {
    _gameData->Tick_Slow();
}

void GameState_PVP_Enter::Tick_Sec1() {
    _gameData->Tick_Sec1();
}

void GameState_PVP_Enter::Tick_Min1() {
    _gameData->Tick_Min1();
}

// The heroes get their LateTick here, but Tick does not run the hero manager. The panels are held
// as Refs and tested each frame.
void GameState_PVP_Enter::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();
}
