// MazeData: Init from tables shaped like a full content set (10 mazes of 10 stages), and a
// minute of slow ticks (240 of 0.25 s) with the refill, the run timer and the shop
// countdown all running. Goal: no allocation per tick.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "TableRows.h"
#include "engine/base/World.h"
#include "modes/maze/MazeData.h"
#include "state/GameData.h"
#include "tables/_117_contents_maze.h"
#include "tables/_118_contents_maze_stage.h"

namespace {

void Build() {
    engine::world::Reset();
    bench_support::Global(MazeData::kTicketKey, 5, 0);
    bench_support::Global(MazeData::kRefillKey, 1800, 0);
    bench_support::Global(MazeData::kStageTimeKey, 90, 0);
    for (int32_t maze = 1; maze <= 10; ++maze) {
        _117_contents_maze::Values m{};
        m._key = maze;
        (void)_117_contents_maze::Add(m);
        for (int32_t s = 1; s <= 10; ++s) {
            _118_contents_maze_stage::Values row{};
            row._key = 118000 + maze * 100 + s;
            row._base = maze;
            row._index = s;
            (void)_118_contents_maze_stage::Add(row);
        }
    }
    GameData::Instance();
}

void BM_Init(benchmark::State& state) {
    Build();
    MazeData maze;
    for (auto _ : state) {
        maze.Init();
        benchmark::DoNotOptimize(maze.pItems().data());
    }
}
BENCHMARK(BM_Init)->Unit(benchmark::kMicrosecond);

void BM_MinuteOfSlowTicks(benchmark::State& state) {
    Build();
    MazeData maze;
    maze.Init();
    const int64_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        maze.pTicket(0);
        maze.pTicketRefreshTime(10);
        maze.pShop_RemainTime(3600);
        maze.OnStartPlay();
        for (int i = 0; i < 240; ++i) maze.Tick_Slow(0.25);
        benchmark::DoNotOptimize(maze.pPlayTime_Cur());
    }
    state.counters["allocations_per_tick"] = static_cast<double>(bench_support::AllocationCount() - before) /
                                             (240.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MinuteOfSlowTicks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
