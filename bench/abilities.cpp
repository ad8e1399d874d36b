// The weapon abilities: a fight start's hand-out of the ability buffs with six player and
// six opponent weapons of two abilities each (target below 20 us, "allocs" 0), and writing
// the account's crit-damage bonus into the slots and 500 board weapons (target below 50 us).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "battle/Status.h"
#include "engine/base/World.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_139_ability.h"
#include "tables/_139_ability_exp.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using Table_Enums::EBuffType;

// Both benchmarks call this first and then work on the global state it leaves. The world is reset
// before the rows go in, and the game state, the managers and the ability record follow, because
// that record names keys the rows must already hold.
void Build() {
    engine::world::Reset();
    for (int32_t k = 0; k < 6; ++k) {
        _103_ego_weapon::Values ego{};
        // Keys 103101 to 103106. The benchmarks compute their weapon keys from the same base, so a
        // change here has to be made there too.
        ego._key = 103101 + k;
        ego._categori = Table_Enums::EWeaponType::SuperEgo;
        ego._job = Table_Enums::EJobType::Knight;
        (void)_103_ego_weapon::Add(ego);
    }
    // Paired with the keys by position: 139001 gets AttOn and 139002 gets Smash.
    const EBuffType kinds[2] = {EBuffType::Weapon_Ability_AttOn, EBuffType::Weapon_Ability_Smash};
    for (int32_t k = 0; k < 2; ++k) {
        _139_ability::Values row{};
        row._key = 139001 + k;
        row._use = true;
        row._grade = 1;
        row._buff = kinds[k];
        row._buff_params = {0.05f, 3, 0, 0};
        (void)_139_ability::Add(row);
    }
    // Both ends are included, so there are 31 rows, all with the same bonus.
    for (int32_t level = 0; level <= 30; ++level) {
        _139_ability_exp::Values row{};
        row._key = level;
        row._cridmg_bonus_1 = 0.01f;
        (void)_139_ability_exp::Add(row);
    }
    GlobalDefines::_mergeArea = engine::Rect::MinMax(-300, -200, 300, 200);
    GameData& game = GameData::Instance();
    game.Init(true);
    WeaponManager::Initialize();
    WeaponAbilityManager::Initialize();
    game.pWeaponAbilityData().Init();
    game.pWeaponAbilityData().Init(WeaponAbilityData::Record{{139001, 5, 0}, {139002, 5, 0}});
}

void BM_AbilityStageStart(benchmark::State& state) {
    Build();
    GameData& game = GameData::Instance();
    WeaponData& data = game.pWeaponData();
    // Weapon keys come from the slot number and only six ego rows exist, so kEquipCount must stay
    // at six or below for each key to have its row.
    for (int32_t slot = 0; slot < WeaponData::kEquipCount; ++slot) {
        WeaponInfo_Ego::Record r;
        r.weapon_key = 103101 + slot;
        r.id = slot + 1;
        r.equip_index = slot;
        auto mine = std::make_shared<WeaponInfo_Ego>(r);
        data.pIsEquipLocks()[static_cast<size_t>(slot)] = false;
        data.GetEquip(slot)->pWeapon(mine);
        // The opponent is built from the same record and differs only in its camp and its default
        // bonus.
        auto theirs = std::make_shared<WeaponInfo_Ego>(r, ECampType::PVPEnemy, WeaponInfo_Ego::Bonus{});
        for (int32_t a = 0; a < 2; ++a) {
            // The player's weapons take their abilities from the account's data, while each
            // opponent weapon gets new ability objects over the same table rows.
            mine->SetAbility(a, game.pWeaponAbilityData().GetAbility(139001 + a));
            theirs->SetAbility(a, std::make_shared<WeaponAbilityInfo>(_139_ability::GetItem(139001 + a), 5));
        }
        game._knockout_stage_competitor._weapons.push_back(theirs);
    }
    game.SetContentType(EContentType::PVP_KnockoutStage);
    // One call before the count is read, so that what only the first call allocates stays out of
    // "allocs".
    WeaponAbilityManager::Apply_Abuff_OnStageStart();
    const int64_t before = bench_support::AllocationCount();
    for (auto _ : state) WeaponAbilityManager::Apply_Abuff_OnStageStart();
    // An average over the iterations: 10 allocations in 1,000 iterations show as 0.01, not 0.
    state.counters["allocs"] = static_cast<double>(bench_support::AllocationCount() - before) /
                               static_cast<double>(state.iterations());
    engine::world::Reset();
}
BENCHMARK(BM_AbilityStageStart)->Unit(benchmark::kMicrosecond);

void BM_ApplyCriDmgRateStat(benchmark::State& state) {
    Build();
    WeaponData& data = GameData::Instance().pWeaponData();
    for (int32_t i = 0; i < 500; ++i) {
        WeaponInfo_Ego::Record r;
        // The six keys repeat, so i = 7 gives 103102, while the ids run from 100 to 599 without a
        // duplicate.
        r.weapon_key = 103101 + i % 6;
        r.id = 100 + i;
        data.pWeapons().push_back(std::make_shared<WeaponInfo_Ego>(r));
    }
    for (auto _ : state) WeaponAbilityManager::ApplyCriDmgRateStat();
    engine::world::Reset();
}
BENCHMARK(BM_ApplyCriDmgRateStat)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
