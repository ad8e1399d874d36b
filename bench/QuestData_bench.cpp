// QuestData.Process, the entry point every feature reports progress through: over a quest
// set shaped like the bundled one (12 daily and weekly quests, 31 achievements in use) and
// over 500 quests. Each call walks every quest and adds its deltas to the open sync batch.
// Goal: at most 1 us a call, and no allocation once the batch holds a key's pair.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/base/World.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/_127_quest.h"

namespace {

using Table_Enums::EQuestGroup;
using Table_Enums::EQuestType;

// The kinds the features report, in turn.
constexpr EQuestType kKinds[] = {EQuestType::Weapon_Up,    EQuestType::Stage_Clear, EQuestType::Box_Get,
                                 EQuestType::Compose,      EQuestType::Production,  EQuestType::GLv_Up,
                                 EQuestType::Maze_Clear,   EQuestType::Mine_Clear,  EQuestType::Pvp_Play,
                                 EQuestType::Rebirth_Count};

void Build(int repeats, int achievements) {
    engine::world::Reset();
    std::vector<QuestData::RepeatRecord> daily, weekly;
    std::vector<QuestData::AchievementRecord> achieved;
    int32_t key = 127001;
    auto add = [&](EQuestGroup group, int n) {
        _127_quest::Values row{};
        row._key = key;
        row._group = group;
        row._type = kKinds[n % std::size(kKinds)];
        row._condition = 1000000000;
        row._condition_ratio = group == EQuestGroup::Achievement ? 10 : 0;
        row._max_lv = group == EQuestGroup::Achievement ? 20 : 0;
        (void)_127_quest::Add(row);
        if (group == EQuestGroup::Daily) daily.push_back({key, 0, false});
        if (group == EQuestGroup::Weekly) weekly.push_back({key, 0, false});
        if (group == EQuestGroup::Achievement) achieved.push_back({key, 0, 0});
        ++key;
    };
    for (int n = 0; n < repeats; ++n) add(n % 2 ? EQuestGroup::Weekly : EQuestGroup::Daily, n);
    for (int n = 0; n < achievements; ++n) add(EQuestGroup::Achievement, n);
    GameData& game = GameData::Instance();
    game.Init(true);
    game.pSyncData().Init(&game);
    game.pQuestData().Init({1, 1, 0, 0}, daily, weekly, achieved);
}

void BM_Process(benchmark::State& state) {
    Build(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QuestData& quests = GameData::Instance().pQuestData();
    // Every key's pair is in the batch before the measure.
    for (EQuestType kind : kKinds) quests.Process(kind, 1);
    const int64_t before = bench_support::AllocationCount();
    size_t n = 0;
    for (auto _ : state) {
        quests.Process(kKinds[n++ % std::size(kKinds)], 1);
        benchmark::ClobberMemory();
    }
    state.counters["allocations_per_call"] = static_cast<double>(bench_support::AllocationCount() - before) /
                                             static_cast<double>(state.iterations());
}
BENCHMARK(BM_Process)->Args({12, 31})->Args({150, 350})->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
