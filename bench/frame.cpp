// Cost of one frame: empty, with many updating components, with many idle and
// with many stepping routines.
#include <benchmark/benchmark.h>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"

namespace {

// Each benchmark times one RunFrame() per iteration on a world that Populate has reset and filled,
// so creating objects and the first two frames stay outside the timed loop. Spinner supplies the
// per-frame component work, Idle and Stepping the two kinds of routine. The world is global and
// shared by the benchmarks, so each clears it again when its loop ends.
class Spinner : public engine::Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += 1.0f; }
};

// Waits about 31 years, so it stays suspended for the whole run and a frame pays only for having
// it there.
engine::Routine Idle() {
    co_await engine::WaitForSeconds(1e9);
}

// Never finishes by itself. The pointer is kept across every suspension, so the int must outlive
// the routine's last step.
engine::Routine Stepping(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame();
    }
}

// counter is dereferenced only by Stepping, so null is fine when idle is true or routines is 0.
void Populate(int components, int routines, bool idle, int* counter) {
    engine::world::Reset();
    // Spread over a few roots, as a scene would be.
    engine::SceneObject* root = nullptr;
    for (int i = 0; i < components; ++i) {
        // At i = 0 this makes the first root before it is used; 10,000 components end up under 100
        // roots.
        if (i % 100 == 0) root = engine::SceneObject::Create("root");
        engine::SceneObject::Create("obj", root)->AddComponent<Spinner>();
    }
    for (int i = 0; i < routines; ++i) engine::StartRoutine(nullptr, idle ? Idle() : Stepping(counter));
    engine::frame::TestDriver().RunFrames(2);  // Starts done
}

void BM_EmptyFrame(benchmark::State& state) {
    Populate(0, 0, true, nullptr);
    engine::frame::TestDriver driver;
    for (auto _ : state) driver.RunFrame();
    engine::world::Reset();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithComponents(benchmark::State& state) {
    Populate(static_cast<int>(state.range(0)), 0, true, nullptr);
    engine::frame::TestDriver driver;
    for (auto _ : state) driver.RunFrame();
    engine::world::Reset();
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleRoutines(benchmark::State& state) {
    Populate(0, static_cast<int>(state.range(0)), true, nullptr);
    engine::frame::TestDriver driver;
    for (auto _ : state) driver.RunFrame();
    engine::world::Reset();
}
BENCHMARK(BM_FrameWithIdleRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSteppingRoutines(benchmark::State& state) {
    int counter = 0;
    Populate(0, static_cast<int>(state.range(0)), false, &counter);
    engine::frame::TestDriver driver;
    for (auto _ : state) driver.RunFrame();
    // Keeps the increments observable, so the count cannot be dropped as unused.
    benchmark::DoNotOptimize(counter);
    engine::world::Reset();
}
BENCHMARK(BM_FrameWithSteppingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The figure the goal is about: 10,000 components and 10,000 idle routines.
void BM_FrameWithComponentsAndIdleRoutines(benchmark::State& state) {
    Populate(10000, 10000, true, nullptr);
    engine::frame::TestDriver driver;
    for (auto _ : state) driver.RunFrame();
    engine::world::Reset();
}
BENCHMARK(BM_FrameWithComponentsAndIdleRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
