#pragma once
// What the runs of the mine, the maze and the co-op mode share of a frame: the screens
// they look up and switch, the fight's ticks on the lane and its late tick.
#include "engine/scene/Ref.h"
#include "ui/EUIPanelType.h"

class UIPanel_Formation;
class UIPanel_Main;
class UIPanel_WeaponGenerator;

namespace mode_frame {

void FindPanels(engine::Ref<UIPanel_Main>& main, engine::Ref<UIPanel_WeaponGenerator>& maker);
// The formation bar, shown.
UIPanel_Formation* Formation();
void ShowPanel(EUIPanelType type);
void HidePanel(EUIPanelType type);

// The fighters' tick and slow tick: heroes, monsters, projectiles and map objects.
void TickBattle();
void TickBattleSlow();
// The camera following the heroes and the two screens' late ticks.
void LateTickPanels(UIPanel_Main* main, UIPanel_WeaponGenerator* maker);
// The lane's late tick: the heroes always, the monsters, projectiles and map objects with
// `lane`, the queued skill hits with `resolveHits`, then the panels.
void LateTickLane(bool lane, bool resolveHits, UIPanel_Main* main, UIPanel_WeaponGenerator* maker);

}  // namespace mode_frame
