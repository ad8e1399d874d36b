// One slow tick of the account boosts with auto gold level-up on and six flagged ego
// weapons equipped, every fourth tick running a level-up cycle (period 1 s, ticks of
// 0.25 s). There is no gold, so the cycle sorts and tries all six and none rises: what is
// measured is the timers' own cost. Goal: no allocation per tick.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "AllocationCounter.h"
#include "engine/base/World.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/_103_ego_weapon.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

void Build() {
    engine::world::Reset();
    for (int32_t k = 0; k < 6; ++k) {
        _103_ego_weapon::Values ego{};
        ego._key = 103101 + k;
        ego._categori = Table_Enums::EWeaponType::Ego;
        ego._job = Table_Enums::EJobType::Knight;
        (void)_103_ego_weapon::Add(ego);
    }
    GlobalDefines::_mergeArea = engine::Rect::MinMax(-300, -200, 300, 200);
    GameData& game = GameData::Instance();
    game.Init(true);
    WeaponManager::Initialize();
    WeaponData& data = game.pWeaponData();
    for (int32_t slot = 0; slot < WeaponData::kEquipCount; ++slot) {
        WeaponInfo_Ego::Record r;
        r.weapon_key = 103101 + slot;
        r.id = slot + 1;
        r.gold_level = 10 - slot;
        r.equip_index = slot;
        data.pIsEquipLocks()[static_cast<size_t>(slot)] = false;
        data.GetEquip(slot)->pWeapon(std::make_shared<WeaponInfo_Ego>(r));
    }
    game.SetGold(0);
    AbilityData& boosts = game.pAbilityData();
    boosts.SetAutoGoldLvUpRemainTime(1e9);
    boosts.SetIsAutoGoldLvUp(true);
}

void BM_AbilityTickSlow(benchmark::State& state) {
    Build();
    AbilityData& boosts = GameData::Instance().pAbilityData();
    for (int i = 0; i < 8; ++i) boosts.Tick_Slow(0.25);  // every flag asked once
    const int64_t before = bench_support::AllocationCount();
    for (auto _ : state) boosts.Tick_Slow(0.25);
    state.counters["allocs_per_tick"] = static_cast<double>(bench_support::AllocationCount() - before) /
                                        static_cast<double>(state.iterations());
    engine::world::Reset();
}
BENCHMARK(BM_AbilityTickSlow)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
