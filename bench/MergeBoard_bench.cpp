// The merge board with 300·k weapons (k, the argument: 1, 2, 4, 8): one drag step of a held
// weapon (its position, the equip and merge target searches over every slot) and one
// auto-merge search that finds no pair, its worst case. Goals: well under 0.2 ms each at 1,
// so a frame never feels either, and at most ten times that at 8.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "AllocationCounter.h"
#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenSpace.h"
#include "state/GameData.h"
#include "tables/_102_normal_weapon.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UICom_Main_Merge.h"
#include "weapons/board/UICom_Main_Merge_Slot.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Normal.h"
#include "weapons/model/WeaponManager.h"

namespace {

// Scaled by the benchmark argument: 1, 2, 4 and 8 give boards of 300, 600, 1200 and 2400 weapons.
constexpr int kWeapons = 300;

struct Board {
    // Plain pointers that own nothing: the panel comes from the UI manager, and merge is taken
    // from that panel.
    UIPanel_Main* main = nullptr;
    UICom_Main_Merge* merge = nullptr;
    engine::frame::TestDriver driver;
};

// 300·k - 9 weapons above the auto merge's rungs and one of each rung 0..8: no pair anywhere.
Board Build(int k) {
    // Google Benchmark may call a benchmark function several times while it settles on an
    // iteration count, and again for each argument, so every call rebuilds the board from a reset
    // world.
    engine::world::Reset();
    engine::Device::SetScreenSize(720, 1280);
    for (int32_t i = 0; i < 12; ++i) {
        _102_normal_weapon::Values row{};
        row._key = 102001 + i;
        row._table = 102;
        row._index = i + 1;
        (void)_102_normal_weapon::Add(row);
    }
    GameData& game = GameData::Instance();
    game.Init(true);
    WeaponManager::Initialize();
    WeaponData& data = game.pWeaponData();
    for (int n = 0; n < kWeapons * k; ++n) {
        // The first nine weapons take 0 to 8 once each, later ones cycle through 9, 10 and 11: n =
        // 10 gives 9 + 1 = 10. The high indexes do repeat, so the no-pair case depends on the
        // search leaving them out.
        const int32_t index = n < 9 ? n : 9 + n % 3;
        auto w = std::make_shared<WeaponInfo_Normal>(index);
        // Scatters weapons over x -300 to 299 and y -220 to 219 with no random source, so the
        // layout is the same in each run. Weapon 10 lands at x = -300 + 370 = 70 and y = -220 +
        // 530 % 440 = -130. A position first repeats after 6600 weapons, so none is shared even at
        // 2400.
        w->pPos({static_cast<float>(-300 + (n * 37) % 600), static_cast<float>(-220 + (n * 53) % 440)});
        data.pWeapons().push_back(w);
    }
    Board b;
    UIManager* ui = UIManager::Create();
    b.main = dynamic_cast<UIPanel_Main*>(ui->ShowPanel(EUIPanelType::Main));
    b.main->InitMergeArea();
    b.main->Init();
    b.merge = b.main->_merge.Get();
    b.driver.RunFrames(2);
    return b;
}

// Takes a point in the slot container's local space, as slot positions are, and gives the screen
// point that pointer events carry.
engine::Vec2 Screen(UICom_Main_Merge* merge, engine::Vec2 p) {
    engine::SceneObject* container = merge->_slotContainer.Get();
    return engine::ui::WorldToScreenPoint(engine::ui::CameraFor(container),
                                          container->TransformPoint({p.x, p.y, 0}));
}

void BM_DragStep(benchmark::State& state) {
    Board b = Build(static_cast<int>(state.range(0)));
    const engine::Vec2 from = b.merge->pSlots().front()->gameObject()->localPosition().xy();
    engine::ui::EventSystem::PointerDown(0, Screen(b.merge, from));
    b.driver.RunFrame();
    engine::PointerEventData e;
    e.pointerId = 0;
    float x = 0;
    // Counted from here so that the set-up, the press and its frame stay out of the per-step
    // figure.
    const int64_t allocsBefore = bench_support::AllocationCount();
    for (auto _ : state) {
        // Sweeps the pointer to the right in steps of 7 and wraps: from 0 it climbs to 203, jumps
        // to -200, and later sweeps end at 206.
        x = x > 200 ? -200 : x + 7;
        e.position = Screen(b.merge, {x, 40});
        // Calls the handler directly and runs no frame, so the time covers the drag step and the
        // point conversion above, not event dispatch or drawing.
        b.merge->OnDrag(b.merge->gameObject(), e);
    }
    benchmark::DoNotOptimize(b.merge->IsDraging());
    state.counters["allocs_per_step"] = static_cast<double>(bench_support::AllocationCount() - allocsBefore) /
                                        static_cast<double>(state.iterations());
    state.counters["slots"] = static_cast<double>(b.merge->pSlots().size());
    engine::world::Reset();
}
BENCHMARK(BM_DragStep)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_AutoMergeSearch(benchmark::State& state) {
    Board b = Build(static_cast<int>(state.range(0)));
    const int64_t allocsBefore = bench_support::AllocationCount();
    for (auto _ : state) {
        // The pair is only looked up, not merged, so each iteration searches the same board.
        auto pair = b.merge->FindAutoMergePair();
        benchmark::DoNotOptimize(pair);
    }
    state.counters["allocs_per_search"] =
        static_cast<double>(bench_support::AllocationCount() - allocsBefore) /
        static_cast<double>(state.iterations());
    state.counters["slots"] = static_cast<double>(b.merge->pSlots().size());
    engine::world::Reset();
}
BENCHMARK(BM_AutoMergeSearch)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
