/*
 * Bridges the lobby and the match in a single routine. Enter shows the match panels at once, then
 * CoUpdate fades to black, moves both parties, resets timers, camera and ability flags, starts the
 * match and hands over to PVP_Game_Play with the same mode. The heroes are those spawned for the
 * lobby; they are moved, not spawned again.
 */
#include "pvp/GameState_PVP_Game_Enter.h"

#include "battle/Buff_AB.h"
#include "battle/CameraManager.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "core/FSMSystem.h"
#include "core/SoundManager.h"
#include "pvp/PVPData.h"
#include "pvp/UIPanel_PVP_Game_HUD.h"
#include "pvp/UIPanel_PVP_Game_Play.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"

void GameState_PVP_Game_Enter::OnInited() {
    _gameData = &GameData::Instance();
    _pvpData = &_gameData->pPVPData();
}

void GameState_PVP_Game_Enter::Enter(const FSMParams& parameters) {
    _pvpType = parameters.empty() ? EPVPType::NormalLeague : std::any_cast<EPVPType>(parameters.at(0));
    if (UIManager* ui = UIManager::Instance()) {
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
        if (_pvpType == EPVPType::KnockoutStage) ui->HidePanel(EUIPanelType::PVP_Knockout_stage);
        // A championship gets neither of these panels.
        if (_pvpType == EPVPType::KnockoutStage || _pvpType == EPVPType::NormalLeague) {
            if (auto* play = dynamic_cast<UIPanel_PVP_Game_Play*>(ui->ShowPanel(EUIPanelType::PVP_Game_Play)))
                play->Init(_pvpType);
            // SetUpArena has already given the HUD its mode, so here it is only told that the
            // match begins.
            if (auto* hud = dynamic_cast<UIPanel_PVP_Game_HUD*>(ui->ShowPanel(EUIPanelType::PVP_Game_HUD)))
                hud->OnEnterGame();
        }
    }
    engine::StartRoutine(this, CoUpdate(), {.name = "GameState_PVP_Game_Enter.CoUpdate"});
}

void GameState_PVP_Game_Enter::PlaceForFight() {
    HeroManager* heroes = HeroManager::Instance();
    if (!heroes) return;
    Map* map = Map::Instance();
    // A generic lambda, so one loop serves both slot collections. The index is that of the slot,
    // so gaps in a party stay gaps on the field.
    auto place = [map](auto& slots, bool isPlayer) {
        for (size_t i = 0; i < slots.size(); ++i) {
            Hero* hero = slots[i].Get();
            if (!hero) continue;
            const auto index = static_cast<int32_t>(i);
            // Without a map the heroes keep the place they have, but are still set to idle.
            if (map)
                hero->pPos(isPlayer ? map->GetPos_AllianceInPVPEntry_Game(index)
                                    : map->GetPos_EnemyInPVPEntry_Game(index));
            hero->ApplyPos();
            // In the lobby Stand put them in the "nothing" state; without this change they would
            // stay there when the match starts.
            hero->ChangeStateToIdle();
        }
    };
    place(heroes->pPlayers(), true);
    place(heroes->pPVPEnemies(), false);
}

engine::Routine GameState_PVP_Game_Enter::CoUpdate() {
    if (auto* camera = CameraManager::Instance()) camera->DoFadeOut(kFadeSeconds);
    SoundManager::Instance()->StopMusic(kMusicFadeSeconds);
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);

    PlaceForFight();
    // Asked for 0.5 seconds after StopMusic, which was given a full second to fade the old track.
    SoundManager::Instance()->PlayMusic(SoundManager::EMusic::PVP_Play, true, 1.0f, kMusicFadeSeconds);
    if (HeroManager* heroes = HeroManager::Instance()) {
        // Both sides start from zero, so neither brings a remaining time over from before the
        // match.
        heroes->pAutoSkillRemainTime_Ally(0);
        heroes->pAutoSkillRemainTime_Enemy(0);
    }
    // SetUpArena had moved the camera rig to x 1.8 for the lobby; it is reset while the screen is
    // black.
    if (auto* camera = CameraManager::Instance()) camera->InitPosition();
    // The opponent's stage-start buffs go first, then the player's.
    InitOncePerFightFlags();
    // Must follow the flag reset above, or an effect used up in the last fight could be refused at
    // the start of this one.
    WeaponAbilityManager::Apply_Abuff_OnStageStart();
    if (Map* map = Map::Instance()) map->RefreshSortingLayerAndOrder();
    _pvpData->OnStartGame();
    // The fade-in is not waited for: the play state takes over while the picture is still coming
    // back.
    if (auto* camera = CameraManager::Instance()) camera->DoFadeIn(kFadeSeconds);
    pFsm()->ChangeState(EGameState::PVP_Game_Play, true, {_pvpType});
}

// No test of the opening hours and no refill here, unlike in the lobby states.
void GameState_PVP_Game_Enter::Tick() {
    _gameData->Tick();
}

void GameState_PVP_Game_Enter::Tick_Slow() {
    _gameData->Tick_Slow();
}

void GameState_PVP_Game_Enter::Tick_Sec1() {
    _gameData->Tick_Sec1();
}

void GameState_PVP_Game_Enter::Tick_Min1() {
    _gameData->Tick_Min1();
}

void GameState_PVP_Game_Enter::LateTick() {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (auto* p = _uiMain.Get()) p->LateTick();
    if (auto* p = _uiWeaponGenerator.Get()) p->LateTick();
}
