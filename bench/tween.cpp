// One frame of the tween engine with 10,000 running tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"

namespace {

namespace tween = engine::tween;
// Times one manager update per iteration at a fixed step of a sixtieth of a second, once over
// plain floats and once over scene object positions. Both benchmarks reset the world, start the
// tweens outside the timed loop and read the active count before the closing reset.
constexpr float kFrame = 1.0f / 60.0f;

// Plain floats through a getter and a setter; endless yoyo loops keep them all running.
void FloatTweens(benchmark::State& state) {
    engine::world::Reset();
    const int count = static_cast<int>(state.range(0));
    // Sized once and never grown, because the lambdas below keep raw pointers to its elements and
    // a reallocation would leave them dangling.
    std::vector<float> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Durations run from 0.5 to 0.999 seconds in 500 steps, so the turnarounds spread over
        // many frames; with 10,000 tweens, 20 share each duration.
        tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                  0.5f + 0.001f * static_cast<float>(i % 500))
            .SetLoops(-1, tween::LoopType::Yoyo);
    }
    for (auto _ : state) {
        tween::Main().Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(tween::Main().ActiveCount());
    engine::world::Reset();
}
BENCHMARK(FloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Local positions of scene objects, each tween watching its target.
void ObjectTweens(benchmark::State& state) {
    engine::world::Reset();
    const int count = static_cast<int>(state.range(0));
    auto* root = engine::SceneObject::Create("Root");
    for (int i = 0; i < count; ++i) {
        // Every item hangs directly under the one root.
        auto* o = engine::SceneObject::Create("Item", root);
        tween::LocalMove(o, {1.0f, 2.0f, 0.0f}, 0.5f + 0.001f * static_cast<float>(i % 500))
            .SetEase(tween::Ease::OutBack)
            .SetLoops(-1, tween::LoopType::Yoyo);
    }
    for (auto _ : state) tween::Main().Update(kFrame, kFrame);
    state.counters["tweens"] = static_cast<double>(tween::Main().ActiveCount());
    engine::world::Reset();
}
BENCHMARK(ObjectTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
