// What the tutorial adds to the start of the game scene, inside start-to-first-ticking-
// frame: the machine's 69 states built and the overlay panel with its 26 holders and the
// main track's nine views built from its template. Goal: under 5 ms together.
#include <benchmark/benchmark.h>

#include "engine/base/World.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "state/GameData.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "ui/EUIPanelType.h"

namespace {

void BM_TutorialStates(benchmark::State& state) {
    engine::world::Reset();
    GameData::Instance().Init(true);
    auto* host = engine::SceneObject::Create("Tutorial");
    auto* manager = host->AddComponent<TutorialManager>();
    for (auto _ : state) manager->InitStates();
    state.counters["states"] = static_cast<double>(manager->pFsm().StateCount());
    engine::DestroyImmediate(host);
}

void BM_TutorialOverlay(benchmark::State& state) {
    engine::world::Reset();
    GameData::Instance().Init(true);
    const auto path = ui_panel_type::TemplatePath(EUIPanelType::Tutorial);
    for (auto _ : state) {
        engine::SceneObject* panel = engine::resources::Instantiate(path);
        benchmark::DoNotOptimize(panel);
        engine::DestroyImmediate(panel);
    }
}

BENCHMARK(BM_TutorialStates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TutorialOverlay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
