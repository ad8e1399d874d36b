#pragma once
// The root of every scene: its creation starts the application object, and from then on
// it drives the five ticks on itself with routines owned by its scene object, so they end
// with it. Each frame the back key closes the topmost panel that takes it, or else asks
// whether to quit.
//   Tick       every frame (update segment), the first at once
//   Tick_Slow  every slow-update beat (real time), the first at once
//   Tick_Sec1  at once, then every real second, on slow-update beats
//   Tick_Min1  at once, then every real minute, on slow-update beats
//   LateTick   after every frame's updates (late segment), never at the start
#include "core/IGameTick.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class Scene_Base : public engine::Component, public IGameTick {
public:
    // The current scene root; none between scenes.
    static Scene_Base* Instance();

    void Tick() override {}
    void Tick_Slow() override {}
    void Tick_Sec1() override {}
    void Tick_Min1() override {}
    void LateTick() override {}

protected:
    // Derived roots that override these call the base.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine FrameTick();
    engine::Routine SlowTick();
    engine::Routine SecondTick();
    engine::Routine MinuteTick();
    engine::Routine LateTickRoutine();
};
