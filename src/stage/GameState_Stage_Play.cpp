/*
 * Runs one stage from Enter to a single change of state. Tick advances the battle, and LateTick
 * settles it, moves the camera, handles the treasure box and then tests whether the run has ended.
 * Messages can end the run earlier by sending the player to a rebirth or another mode. A clear or
 * a failure goes through ChangeStateToStageEnter, which passes the outcome and the accumulated
 * play time to the entry state.
 */
#include "stage/GameState_Stage_Play.h"

#include "battle/BattleManager.h"
#include "battle/CameraManager.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "battle/MapObjectManager.h"
#include "battle/MapObject_TresureBox.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "battle/UIPanel_HUD.h"
#include "core/ChanceCalculator.h"
#include "core/EPVPType.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/SceneObject.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"

using Msg = ObserverSystem::EType;

namespace {

void SetRebirthLook(bool isActive) {
    if (UIManager* ui = UIManager::Instance())
        if (auto* hud = dynamic_cast<UIPanel_HUD*>(ui->GetPanel(EUIPanelType::HUD)))
            hud->SetActiveRebirthBtn(isActive);
}

}  // namespace

void GameState_Stage_Play::OnInited() {
    _gameData = &GameData::Instance();
    _abilityData = &_gameData->pAbilityData();
}

// Resets what belongs to a single run: the play time starts at zero and the box roll is armed
// again. The panels are looked up here and kept as references that LateTick checks before each
// use.
void GameState_Stage_Play::Enter(const FSMParams& parameters) {
    (void)parameters;
    for (Msg type : {Msg::DoRebirth, Msg::DoEnterMaze, Msg::DoEnterMine, Msg::DoEnter_PVP_NormalLeague,
                     Msg::DoEnter_PVP_KnockoutStage, Msg::DoEnter_PVP_Championship, Msg::DoEnter_Infinity,
                     Msg::OnMonstersInStage})
        ObserverSystem::Handler::RegListner(this, type);
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
    }
    SetRebirthLook(true);
    _playTime = 0;
    _isAbleToBoxAutoGet = true;
}

// The broadcast carries no outcome, so a listener can't tell a clear from a failure or a mode
// change by it. Hiding the rebirth button here pairs with showing it in Enter.
void GameState_Stage_Play::Exit() {
    FSMState::Exit();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnEndStage());
    SetRebirthLook(false);
}

// Every mode change ends the battle at once, without the clear or failure handling in LateTick.
// Only the portal animation message leaves the state as it is.
void GameState_Stage_Play::OnEvent(const ObserverSystem::Msg::Base& msg) {
    namespace M = ObserverSystem::Msg;
    FSMSystem<EGameState>* fsm = pFsm();
    switch (msg._type) {
        case Msg::DoRebirth:
            if (const auto* rebirth = msg.As<M::DoRebirth>())
                fsm->ChangeState(EGameState::Stage_Rebirth, true,
                                 {rebirth->needGemFor2X, rebirth->_soulTotal});
            return;
        case Msg::DoEnterMaze:
            if (const auto* maze = msg.As<M::DoEnterMaze>())
                fsm->ChangeState(EGameState::Maze_Enter, true, {maze->_mazeItem});
            return;
        case Msg::DoEnterMine:
            fsm->ChangeState(EGameState::Mine_Enter, true, {});
            return;
        case Msg::DoEnter_PVP_NormalLeague:
            fsm->ChangeState(EGameState::PVP_Enter, true, {EPVPType::NormalLeague});
            return;
        case Msg::DoEnter_PVP_KnockoutStage:
            fsm->ChangeState(EGameState::PVP_Enter, true, {EPVPType::KnockoutStage});
            return;
        case Msg::DoEnter_PVP_Championship:
            fsm->ChangeState(EGameState::PVP_Enter, true, {EPVPType::Championship});
            return;
        case Msg::DoEnter_Infinity:
            fsm->ChangeState(EGameState::Infinity_Enter, true, {});
            return;
        case Msg::OnMonstersInStage:
            if (Map* map = Map::Instance()) {
                // Copied: an animation event may change the lane's list.
                const std::vector<Monster*> portals = map->pPortals();
                for (Monster* portal : portals)
                    if (portal) portal->PlayPortalSpawnAnim();
            }
            return;
        default:
            return;
    }
}

// The player state goes first, so the managers work with this frame's values. Heroes tick before
// monsters, and projectiles after both.
void GameState_Stage_Play::Tick() {
    _gameData->Tick();
    if (auto* m = HeroManager::Instance()) m->Tick();
    if (auto* m = MonsterManager::Instance()) m->Tick();
    if (auto* m = ProjectileManager::Instance()) m->Tick();
    if (auto* m = MapObjectManager::Instance()) m->Tick();
    _playTime += engine::Time::deltaTime();
}

void GameState_Stage_Play::Tick_Slow() {
    _gameData->Tick_Slow();
    if (auto* m = HeroManager::Instance()) m->Tick_Slow();
    if (auto* m = MonsterManager::Instance()) m->Tick_Slow();
}

void GameState_Stage_Play::Tick_Sec1() {
    _gameData->Tick_Sec1();
}

void GameState_Stage_Play::Tick_Min1() {
    _gameData->Tick_Min1();
}

// The flag drops before the outcome is known, so a failed roll isn't repeated on the next frame. A
// running boost takes the box without rolling, and a chance of zero never reaches the calculator.
void GameState_Stage_Play::TryAutoGet(MapObject_TresureBox* box) {
    _isAbleToBoxAutoGet = false;
    const float chance = _abilityData->GetBoxAutoGetChance();
    if (_abilityData->GetAutoTresureGetRemainTime() > 0 ||
        (chance > 0 && ChanceCalculator::IsSuccess(chance)))
        box->Take();
}

// The camera follows the hero only after the battle managers have finished their late ticks, and
// the box check below then reads the camera's updated position.
void GameState_Stage_Play::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* m = MonsterManager::Instance()) m->LateTick();
    if (auto* m = ProjectileManager::Instance()) m->LateTick();
    if (auto* m = MapObjectManager::Instance()) m->LateTick();
    if (auto* m = BattleManager::Instance()) m->LateTick();
    if (auto* m = CameraManager::Instance()) m->FollowHero();
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();

    if (_isAbleToBoxAutoGet) {
        MapObjectManager* objects = MapObjectManager::Instance();
        MapObject_TresureBox* box = objects ? objects->GetTresureBox() : nullptr;
        // With no box on the lane there is nothing to roll for, so the lookup stops for the rest
        // of the run.
        if (!box) {
            _isAbleToBoxAutoGet = false;
        } else {
            CameraManager* camera = CameraManager::Instance();
            const float cameraX = camera && camera->pTrans() ? camera->pTrans()->position().x : 0.0f;
            // Only the upper side is bounded: with the camera at x 10 a box at 13.0 is rolled for,
            // one at 13.2 waits, and one already behind the camera also counts. Without a camera
            // the distance is measured from x 0.
            if (box->pPos().x < cameraX + kBoxAutoGetDistance) TryAutoGet(box);
        }
    }

    // Stops only the end-of-run test while time stands still; the updates and the box check above
    // have already run.
    if (engine::Time::timeScale() <= 0) return;
    Map* map = Map::Instance();
    if (!map) return;
    bool isNext = false;
    // Portals are tested before the party, so if the last portal and the last hero fall in the
    // same frame, the run counts as a clear.
    if (map->pPortals().empty()) {
        isNext = true;
    } else {
        // One living hero is enough to keep the run going. Empty slots are skipped, so they count
        // neither as alive nor as a reason to wait.
        HeroManager* heroes = HeroManager::Instance();
        if (heroes)
            for (const auto& slot : heroes->pPlayers())
                if (Hero* hero = slot.Get(); hero && !hero->IsDied()) return;
    }
    if (!isNext)
        engine::log::Info("stage: " + std::to_string(_gameData->GetStageCur()) + " failed, the party fell");
    // Logged before the state change, while the current stage is still the one that was just
    // played.
    engine::services::Analytics::LogEvent("level_end", {{"level", int64_t{_gameData->GetStageCur()}},
                                                        {"success", std::string(isNext ? "true" : "false")}});
    ChangeStateToStageEnter(true, true, isNext, true);
}

void GameState_Stage_Play::ChangeStateToStageEnter(bool isFadeOut, bool isFadeIn, bool isNext,
                                                   bool isChangeMapResource) {
    // A failed run gives up a roll that was not yet made. If the box was already rolled for, the
    // cleared flag prevents a second try here.
    if (isNext && _isAbleToBoxAutoGet) {
        // A box the camera never came near still gets its one roll when the stage is cleared.
        MapObjectManager* objects = MapObjectManager::Instance();
        if (MapObject_TresureBox* box = objects ? objects->GetTresureBox() : nullptr) TryAutoGet(box);
    }
    // The values are read by position, in the order the entry state lists them, so a new one must
    // be added on both sides.
    pFsm()->ChangeState(EGameState::Stage_Enter, true,
                        {isFadeOut, isFadeIn, isNext, isChangeMapResource, _playTime});
}
