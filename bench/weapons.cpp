// The weapon stats refresh with six equipped and 200 board ego weapons, each with its
// passives, beside the per-frame sums of the equipped rates that the asset display
// reads; those must not allocate (the "allocs" counter stays 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "TableRows.h"
#include "engine/base/World.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_111_passive_skill.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

using bench_support::gAllocations;
using bench_support::Global;

namespace {

// Passives of eight kinds unlocking every 10 levels, and weapons at levels 50/50.
void Build() {
    engine::world::Reset();
    // Fills keys 101056 to 101075 with 10, 20 and so on up to 200.
    for (int32_t k = 0; k < 20; ++k) Global(101056 + k, 10 * (k + 1), 0);
    for (int32_t key : {101030, 101031, 101032}) Global(key, 1, 1.0f);
    Global(101674, 100, 0);
    Global(101432, 0, 0.9f);
    _103_ego_weapon::Values ego{};
    ego._key = 103101;
    ego._categori = Table_Enums::EWeaponType::Ego;
    ego._job = Table_Enums::EJobType::Knight;
    ego._attack = 100;
    ego._ac = 20;
    ego._hp = 500;
    ego._attack_ratio = 2.5f;
    ego._hp_ratio = 25;
    // Keys run from 111001 to 111008 and buff types from 21 to 28; even k targets Me, odd k
    // FrdAll. The weapon row collects the keys, so it is added only after this loop.
    for (int32_t k = 0; k < 8; ++k) {
        _111_passive_skill::Values p{};
        p._key = 111001 + k;
        p._target = k % 2 ? Table_Enums::ETarget_Type::FrdAll : Table_Enums::ETarget_Type::Me;
        p._buff = static_cast<Table_Enums::EBuffType>(21 + k);
        p._buff_params = {0.05f, 0, 0, 0, 0};
        (void)_111_passive_skill::Add(p);
        ego._passive[static_cast<size_t>(k)] = p._key;
    }
    (void)_103_ego_weapon::Add(ego);
    GlobalDefines::_mergeArea = engine::Rect::MinMax(-300, -200, 300, 200);
    GameData& game = GameData::Instance();
    // Runs after the table rows and the merge area are set, so whatever the setup reads from them
    // is already there.
    game.Init(true);
    WeaponManager::Initialize();
    WeaponData& data = game.pWeaponData();
    // Every weapon shares the one table row and the same levels; only the id and slot differ.
    auto make = [](int64_t id, int32_t slot) {
        WeaponInfo_Ego::Record r;
        r.weapon_key = 103101;
        r.id = id;
        r.gold_level = 50;
        r.soul_level = 50;
        r.equip_index = slot;
        return std::make_shared<WeaponInfo_Ego>(r);
    };
    // Equipped weapons get ids 1 to 6 and board weapons 100 to 299, so no id repeats. Board
    // weapons carry slot -1.
    for (int32_t slot = 0; slot < 6; ++slot) data.GetEquip(slot)->pWeapon(make(slot + 1, slot));
    for (int32_t i = 0; i < 200; ++i) data.pWeapons().push_back(make(100 + i, -1));
    // One refresh after all weapons are placed, so the benchmarks start from computed stats and
    // the first timed pass isn't a special case.
    WeaponManager::RefreshAll(true);
}

void BM_RefreshAll(benchmark::State& state) {
    Build();
    for (auto _ : state) WeaponManager::RefreshAll(true);
    engine::world::Reset();
}
BENCHMARK(BM_RefreshAll)->Unit(benchmark::kMillisecond);

void BM_EquipRateSums(benchmark::State& state) {
    Build();
    // Read after the setup, which allocates freely, so only the loop is counted.
    const int64_t before = gAllocations.load();
    for (auto _ : state) {
        // The four rates are added into one value handed to DoNotOptimize, which keeps the
        // compiler from discarding the results.
        float sum = WeaponManager::GetEquipGoldGetRate() + WeaponManager::GetEquipSoulGetRate() +
                    WeaponManager::GetEquipSoulBonusRate() + WeaponManager::GetGoldLvUpReduceRate();
        benchmark::DoNotOptimize(sum);
    }
    // A total over all iterations, not an average, so even a single allocation shows. It is read
    // before the reset, whose own work must not count.
    state.counters["allocs"] = static_cast<double>(gAllocations.load() - before);
    engine::world::Reset();
}
BENCHMARK(BM_EquipRateSums)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
