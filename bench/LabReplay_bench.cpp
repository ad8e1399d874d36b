// The login replay of the laboratory and functional shop levels: 12 research rows at 20
// levels each (six gem, six obsidian, every lab buff kind) and 17 shop rows at 50 levels,
// replayed level by level as a download does. Goal: below 0.5 ms per replay.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/base/World.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/_114_lab_Gem.h"
#include "tables/_114_lab_Obsidian.h"
#include "tables/_128_shop_Functionality.h"
#include "weapons/model/WeaponManager.h"

namespace {

template <class Values>
Values LabRow(int32_t key, int32_t buff) {
    Values row{};
    row._key = key;
    row._max_lv = 20;
    row._buff_type = static_cast<Table_Enums::EBuffType>(buff);
    row._buff_params = {buff == 35 ? 0.05f : 1.0f, 2, 0.01f, 0, 0};
    return row;
}

AbilityData::Record Build() {
    engine::world::Reset();
    AbilityData::Record r;
    for (int32_t buff = 34; buff <= 39; ++buff) {
        (void)_114_lab_Gem::Add(LabRow<_114_lab_Gem::Values>(114100 + buff, buff));
        (void)_114_lab_Obsidian::Add(LabRow<_114_lab_Obsidian::Values>(114200 + buff, buff));
        r.labGem.push_back({114100 + buff, 20});
        r.labObsidian.push_back({114200 + buff, 20});
    }
    for (int32_t type = 1; type <= 17; ++type) {
        _128_shop_Functionality::Values row{};
        row._key = type;
        row._type = static_cast<Table_Enums::EShopType>(type);
        row._max_lv = 50;
        row._shop_params = {0, 0.01f, 0};
        (void)_128_shop_Functionality::Add(row);
        r.shopLevels.push_back({type, 50});
    }
    GlobalDefines::_mergeArea = engine::Rect::MinMax(-300, -200, 300, 200);
    GameData::Instance().Init(true);
    WeaponManager::Initialize();
    return r;
}

void BM_LabAndShopLevelReplay(benchmark::State& state) {
    const AbilityData::Record r = Build();
    AbilityData& boosts = GameData::Instance().pAbilityData();
    for (auto _ : state) boosts.ApplyLevels(r);
    engine::world::Reset();
}
BENCHMARK(BM_LabAndShopLevelReplay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
