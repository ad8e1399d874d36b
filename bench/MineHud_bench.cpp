// One frame of the mine HUD in a busy run: 200 hits counted into the run's slots, then the
// HUD's lines and the weapon ranking's one sort and re-rank over six equipped weapons.
// The goal is well under 0.05 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "BundledParty.h"
#include "TableRows.h"
#include "battle/Status.h"
#include "engine/base/World.h"
#include "engine/platform/Device.h"
#include "modes/mine/MineData.h"
#include "modes/mine/UIPanel_Mine.h"
#include "state/GameData.h"
#include "tables/_102_normal_weapon.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace {

constexpr int kHitsPerFrame = 200;

UIPanel_Mine_HUD* ShowHud(benchmark::State& state) {
    engine::world::Reset();
    engine::Device::SetScreenSize(720, 1280);
    GameData::Instance().Init(true);
    _102_normal_weapon::Values row{};
    row._key = 1029001;
    row._index = 1;
    row._job = Table_Enums::EJobType::Squire;
    row._hp = 100;
    (void)_102_normal_weapon::Add(row);
    for (int32_t slot = 0; slot < 6; ++slot)
        bench_support::Equip(std::make_shared<WeaponInfo_Normal>(_102_normal_weapon::GetItem(1029001)), slot);
    GameData::Instance().pMineData().OnStartStage();
    UIManager* ui = UIManager::Create();
    auto* hud = dynamic_cast<UIPanel_Mine_HUD*>(ui->ShowPanel(EUIPanelType::Mine_HUD));
    if (!hud || !hud->pWeaponRank()) state.SkipWithError("no mine HUD");
    return hud;
}

void BM_MineHudFrame_200Hits(benchmark::State& state) {
    UIPanel_Mine_HUD* hud = ShowHud(state);
    if (!hud) return;
    MineData& mine = GameData::Instance().pMineData();
    UICom_Mine_HUD_WeaponRank* rank = hud->pWeaponRank();
    int32_t slot = 0;
    for (auto _ : state) {
        for (int i = 0; i < kHitsPerFrame; ++i) {
            mine.AddPlayDamage(slot, 37 + i);
            slot = (slot + 1) % 6;
        }
        rank->Update();
        hud->Update();
        benchmark::DoNotOptimize(mine.pPlayDamage());
    }
}
BENCHMARK(BM_MineHudFrame_200Hits)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
