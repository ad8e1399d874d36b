/*
 * Keeps a reference to the current scene root and runs its ticks as endless routines. Awake sets
 * the reference before it initialises the application and starts the routines, so code they call
 * can already find the root through Instance. Update serves the back key, and OnDestroy gives up
 * the reference and stops the routines of its scene object.
 */
#include "app/Scene_Base.h"

#include "app/AppInitializer.h"
#include "engine/base/World.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "ui/UIManager.h"

namespace {
engine::Ref<Scene_Base>& Current() {
    static engine::Ref<Scene_Base> current;
    return current;
}
}  // namespace

Scene_Base* Scene_Base::Instance() {
    return Current().Get();
}

void Scene_Base::Awake() {
    engine::world::RegisterReset("Scene_Base", [] { Current().Reset(); });
    Current() = this;
    AppInitializer::Instance().Init();
    engine::SceneObject* owner = gameObject();
    engine::StartRoutine(owner, FrameTick(), {.name = "Scene_Base.Tick", .segment = engine::Segment::Update});
    engine::StartRoutine(owner, SlowTick(),
                         {.name = "Scene_Base.Tick_Slow", .segment = engine::Segment::SlowUpdate});
    engine::StartRoutine(owner, SecondTick(),
                         {.name = "Scene_Base.Tick_Sec1", .segment = engine::Segment::SlowUpdate});
    engine::StartRoutine(owner, MinuteTick(),
                         {.name = "Scene_Base.Tick_Min1", .segment = engine::Segment::SlowUpdate});
    engine::StartRoutine(owner, LateTickRoutine(),
                         {.name = "Scene_Base.LateTick", .segment = engine::Segment::LateUpdate});
}

void Scene_Base::Update() {
    if (!engine::ui::EventSystem::BackPressedThisFrame()) return;
    UIManager* ui = UIManager::Instance();
    // The quit question comes only when no panel took the key; without a UIManager the press is
    // dropped.
    if (ui != nullptr && !ui->HideByBackButton()) ui->ShowPanel(EUIPanelType::AskEscape);
}

void Scene_Base::OnDestroy() {
    // A newer root may have set itself in its Awake before this one is destroyed; the reference is
    // then the newer root's and must stay.
    if (Current().Get() == this) Current().Reset();
    if (engine::SceneObject* owner = gameObject()) engine::routine::StopByOwner(owner);
}

engine::Routine Scene_Base::FrameTick() {
    for (;;) {
        Tick();
        co_await engine::NextFrame();
    }
}

engine::Routine Scene_Base::SlowTick() {
    for (;;) {
        Tick_Slow();
        co_await engine::NextFrame();  // in the slow segment: the next beat
    }
}

engine::Routine Scene_Base::SecondTick() {
    for (;;) {
        Tick_Sec1();
        // Counted in real time, so the game's time scale does not change the interval.
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

engine::Routine Scene_Base::MinuteTick() {
    for (;;) {
        Tick_Min1();
        co_await engine::WaitForSecondsRealtime(60.0);
    }
}

engine::Routine Scene_Base::LateTickRoutine() {
    // Without this first wait LateTick would run as soon as the routine starts, as the other ticks
    // do.
    co_await engine::NextFrame();
    for (;;) {
        LateTick();
        co_await engine::NextFrame();
    }
}
