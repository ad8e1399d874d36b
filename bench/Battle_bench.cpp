// One battle frame: every fighter's lane queries and the re-sort of drawing orders with
// 42·k characters standing (k, the argument: 1, 2, 4, 8), and a frame with 70 floating
// texts in motion; each beside the empty frame. The goals: well under 0.2 ms per battle
// frame at 1 and at most ten times that at 8. "allocs_per_frame" counts the allocations
// of the measured frames.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "battle/BattleRandom.h"
#include "battle/HeroManager.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/MonsterManager.h"
#include "battle/SortingLayers.h"
#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/scene/SceneObject.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace {

struct Lane {
    Map* map = nullptr;
    std::vector<Character*> fighters;
};

Lane Build(int heroes, int monsters) {
    engine::world::Reset();
    SortingLayers::Initialize();
    Lane lane;
    lane.map = engine::SceneObject::Create("Map")->AddComponent<Map>();
    auto* heroManager = engine::SceneObject::Create("Heroes")->AddComponent<HeroManager>();
    auto* monsterManager = engine::SceneObject::Create("Monsters")->AddComponent<MonsterManager>();
    static _102_normal_weapon::Values row{};
    row._body = 0.1f;
    for (int i = 0; i < heroes; ++i) {
        Hero* hero = heroManager->Spawn<Hero>("");
        auto weapon = std::make_shared<WeaponInfo_Normal>(&row);
        weapon->pEquipIndex(-1);  // off the slots: the weapon's own block
        hero->Init(weapon, ECampType::Player, false, nullptr);
        hero->pTeam(ETeamType::Alliance);
        hero->pBody(0.1f);
        hero->pPos(lane.map->GetPos_Alliance(i % 6));
        hero->pStatus()->_hpMax = 100;
        hero->pStatus()->_hp = 10 * (i % 10);
        lane.map->AddToMap(hero);
        lane.fighters.push_back(hero);
    }
    for (int i = 0; i < monsters; ++i) {
        Monster* monster = monsterManager->Spawn<Monster>("");
        monster->pTeam(ETeamType::Enemy);
        monster->pBody(0.15f);
        monster->SetDirection(-1);
        monster->pPos({0.5f + 0.1f * static_cast<float>(i), 0, lane.map->GetRandZ()});
        lane.map->AddToMap(monster);
        lane.fighters.push_back(monster);
    }
    return lane;
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::world::Reset();
    engine::frame::TestDriver driver;
    for (auto _ : state) driver.RunFrame();
    engine::world::Reset();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// What a frame asks of the lane: every fighter looks for its nearest enemy (standing and
// not dead), whether any enemy is left, a hit's sorted target list, the weakest ally;
// then the drawing orders are handed out again.
void BM_BattleFrame_42Characters(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    Lane lane = Build(12 * k, 30 * k);
    engine::frame::TestDriver driver;
    std::vector<Character*> targets;
    const int64_t allocsBefore = bench_support::AllocationCount();
    for (auto _ : state) {
        for (Character* c : lane.fighters) {
            benchmark::DoNotOptimize(lane.map->GetNearestEnemy(c, 0.6f));
            benchmark::DoNotOptimize(lane.map->GetNearestEnemy_2(c, 0.6f));
            benchmark::DoNotOptimize(lane.map->IsEnemy(c));
        }
        for (int hit = 0; hit < 6 * k; ++hit) {
            const Character* striker = lane.fighters[static_cast<size_t>(hit)];
            lane.map->GetEnemies(striker->pUniqueKey(), striker->pTeam(), striker->pBody(), striker->pPos(),
                                 striker->pDirection(), 2.0f, true, targets);
            benchmark::DoNotOptimize(targets.data());
            benchmark::DoNotOptimize(lane.map->GetAllianceHpLow(ETeamType::Alliance));
        }
        for (Character* c : lane.fighters) c->pPos({c->pPos().x, 0, BattleRandom::Range(0.11f, 0.28f)});
        lane.map->RefreshSortingLayerAndOrder();
        driver.RunFrame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::AllocationCount() - allocsBefore) /
        static_cast<double>(state.iterations());
    state.counters["characters"] = static_cast<double>(lane.fighters.size());
    engine::world::Reset();
}
BENCHMARK(BM_BattleFrame_42Characters)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// 70 texts in motion: a spring lasts 2 s, so with frames of 2/70 s and one new hit per
// frame, 70 are showing at every frame once the first ones have run out.
void BM_Frame_70FloatingTexts(benchmark::State& state) {
    engine::world::Reset();
    SortingLayers::Initialize();
    auto* texts = engine::SceneObject::Create("Texts")->AddComponent<InGameTextManager>();
    engine::frame::TestDriver driver;
    constexpr float kDelta = 2.0f / 70;
    int64_t n = 0;
    for (int i = 0; i < 70; ++i) {
        ++n;
        texts->Show(i % 2 ? IngameText::EType::Enemy : IngameText::EType::Ally, n * 37, {1, 1, 0});
        driver.RunFrame(kDelta);
    }
    for (auto _ : state) {
        ++n;
        texts->Show(n % 2 ? IngameText::EType::Enemy : IngameText::EType::Ally, n * 37, {1, 1, 0});
        driver.RunFrame(kDelta);
    }
    int showing = 0;
    for (auto type : {IngameText::EType::Ally, IngameText::EType::Enemy})
        for (auto* text : texts->Texts(type)) showing += text->pGbj()->activeSelf() ? 1 : 0;
    state.counters["showing"] = showing;
    engine::world::Reset();
}
BENCHMARK(BM_Frame_70FloatingTexts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
