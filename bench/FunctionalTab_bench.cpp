// The functional tab's refresh of its 17 cards, as every showing of the tab runs it: the
// icons, levels, bars, prices and effect texts drawn anew. The goal is below 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "TableRows.h"
#include "engine/base/World.h"
#include "engine/platform/Device.h"
#include "shop/UIPanel_Shop.h"
#include "state/GameData.h"
#include "tables/_128_shop_Functionality.h"
#include "ui/UIManager.h"

namespace {

// Fills the shop table with 17 made-up rows, opens the shop window on its functional tab and times
// that page's Refresh alone. All the set-up stays outside the timed loop. It starts from a reset
// world and a cleared table, because the benchmark library may call the function several times
// while it settles the iteration count.
constexpr int kRows = 17;

UICom_Shop_Functional* OpenPage(benchmark::State& state) {
    engine::world::Reset();
    engine::Device::SetScreenSize(720, 1280);
    GameData::Instance().Init(true);
    bench_support::Text(1, "Now {0}, next {1}");
    bench_support::Text(2, "Now {0} (max)");
    for (int32_t key : {UICom_Shop_Functional_Item::kTextNeedLevel, UICom_Shop_Functional::kTextTitle,
                        UICom_Shop_Functional_Item::kTextMax})
        bench_support::Text(key, "{0}");
    _128_shop_Functionality::Clear();
    for (int i = 0; i < kRows; ++i) {
        _128_shop_Functionality::Values row{};
        row._key = 1 + i;
        row._type = static_cast<Table_Enums::EShopType>(1 + i);
        // Runs against the keys, from 17 for the first row down to 1 for the last, so key order
        // and _order disagree.
        row._order = kRows - i;
        row._ex = 1;
        row._ex_max = 2;
        row._use = true;
        row._start_price = 100;
        row._price = 150;
        row._price_ratio = 50;
        row._max_lv = 50;
        row._buy_condition_lv = i % 2;  // half of them locked at account level 0
        row._shop_params = {0, 0.01f, 0};
        (void)_128_shop_Functionality::Add(row);
    }
    UIManager* ui = UIManager::Create();
    auto* shop = dynamic_cast<UIPanel_Shop*>(ui->ShowPanel(EUIPanelType::Shop));
    if (!shop) {
        state.SkipWithError("no shop window");
        return nullptr;
    }
    shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Functional, false);
    auto* page = shop->GetShopItem<UICom_Shop_Functional>();
    // A null page makes the caller return. A page with another card count is still returned, but
    // the skipped state then gives the timed loop no iterations.
    if (!page || page->pItems().size() != kRows) state.SkipWithError("the tab shows no 17 cards");
    return page;
}

void BM_RefreshSeventeenCards(benchmark::State& state) {
    UICom_Shop_Functional* page = OpenPage(state);
    if (!page) return;
    for (auto _ : state) {
        page->Refresh();
        benchmark::DoNotOptimize(page->pItems().data());
    }
}
BENCHMARK(BM_RefreshSeventeenCards)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
