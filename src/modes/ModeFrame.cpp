/*
 * Looks up the battle and screen managers afresh on each call and passes a frame's steps on to
 * them. A manager that is absent is skipped, so the helpers keep no state and need no set-up. The
 * steps run in a fixed order: heroes first, then monsters, projectiles and map objects, with the
 * panels last.
 */
#include "modes/ModeFrame.h"

#include "battle/BattleManager.h"
#include "battle/CameraManager.h"
#include "battle/HeroManager.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"

namespace mode_frame {

// Leaves both references as they were when there is no UIManager; a panel that is absent or of
// another type becomes null.
void FindPanels(engine::Ref<UIPanel_Main>& main, engine::Ref<UIPanel_WeaponGenerator>& maker) {
    if (UIManager* ui = UIManager::Instance()) {
        main = dynamic_cast<UIPanel_Main*>(ui->GetPanel(EUIPanelType::Main));
        maker = dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator));
    }
}

// Shows the panel as well as returning it, so it is no plain lookup.
UIPanel_Formation* Formation() {
    UIManager* ui = UIManager::Instance();
    return ui ? dynamic_cast<UIPanel_Formation*>(ui->ShowPanel(EUIPanelType::Formation)) : nullptr;
}

void ShowPanel(EUIPanelType type) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(type);
}

void HidePanel(EUIPanelType type) {
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(type, false);
}

void TickBattle() {
    if (auto* m = HeroManager::Instance()) m->Tick();
    if (auto* m = MonsterManager::Instance()) m->Tick();
    if (auto* m = ProjectileManager::Instance()) m->Tick();
    if (auto* m = MapObjectManager::Instance()) m->Tick();
}

void TickBattleSlow() {
    if (auto* m = HeroManager::Instance()) m->Tick_Slow();
    if (auto* m = MonsterManager::Instance()) m->Tick_Slow();
}

void LateTickPanels(UIPanel_Main* main, UIPanel_WeaponGenerator* maker) {
    if (auto* m = CameraManager::Instance()) m->FollowHero();
    if (main) main->LateTick();
    if (maker) maker->LateTick();
}

void LateTickLane(bool lane, bool resolveHits, UIPanel_Main* main, UIPanel_WeaponGenerator* maker) {
    if (auto* m = HeroManager::Instance()) m->LateTick();
    if (lane) {
        if (auto* m = MonsterManager::Instance()) m->LateTick();
        if (auto* m = ProjectileManager::Instance()) m->LateTick();
        if (auto* m = MapObjectManager::Instance()) m->LateTick();
    }
    // Hits are resolved after the fighters' late ticks and before the panels', so the screens draw
    // the outcome in the same frame.
    if (resolveHits)
        if (auto* m = BattleManager::Instance()) m->LateTick();
    LateTickPanels(main, maker);
}

}  // namespace mode_frame
