// The exchange page's sub-tab refresh over 25 box lines, its lines already made: what a
// tap on a sub-tab costs. The lines' per-frame tick is timed beside it.
#include <benchmark/benchmark.h>

#include "TableRows.h"
#include "engine/base/World.h"
#include "engine/platform/Device.h"
#include "shop/UIPanel_Shop.h"
#include "shop/exchange/UICom_Shop_Exchange_Item.h"
#include "state/GameData.h"
#include "tables/_130_Randombox.h"
#include "ui/UIManager.h"

namespace {

constexpr int kLines = 25;

// The shop open on its exchange page over a table of 25 relic boxes and a free honor box.
UICom_Shop_Exchange* OpenPage(benchmark::State& state) {
    engine::world::Reset();
    engine::Device::SetScreenSize(720, 1280);
    GameData::Instance().Init(true);
    bench_support::Text(1, "Box");
    // The texts a refresh writes, so the figure holds no missing-text logging.
    for (int32_t key : {UICom_Shop_Exchange_Item::kTextFree, UICom_Shop_Exchange_Item::kTextNeedLevel,
                        UICom_Shop_Exchange_Item::kTextCrystalSwordFree, UICom_Shop_Exchange::kTextTitle})
        bench_support::Text(key, "{0}");
    _130_Randombox::Clear();
    for (int i = 0; i < kLines; ++i) {
        _130_Randombox::Values row{};
        row._key = 1 + i;
        row._box_name = 1;
        row._type = static_cast<Table_Enums::ERandomBoxType>(6 + i % 8);  // the relic sub-tab's kinds
        row._price = 100 + i;
        (void)_130_Randombox::Add(row);
    }
    UIManager* ui = UIManager::Create();
    auto* shop = dynamic_cast<UIPanel_Shop*>(ui->ShowPanel(EUIPanelType::Shop));
    if (!shop) {
        state.SkipWithError("no shop window");
        return nullptr;
    }
    shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Exchange, false);
    auto* page = shop->GetShopItem<UICom_Shop_Exchange>();
    if (page) page->OnTabBtn(UICom_Shop_Exchange::ETabBtnType::Relic, false);
    if (!page || page->ShownItems().size() != kLines) state.SkipWithError("the page shows no 25 lines");
    return page;
}

void BM_SubTabRefresh(benchmark::State& state) {
    UICom_Shop_Exchange* page = OpenPage(state);
    if (!page) return;
    for (auto _ : state) {
        page->Refresh();
        benchmark::DoNotOptimize(page->_items.data());
    }
}
BENCHMARK(BM_SubTabRefresh)->Unit(benchmark::kMicrosecond);

void BM_PageTick(benchmark::State& state) {
    UICom_Shop_Exchange* page = OpenPage(state);
    if (!page) return;
    for (auto _ : state) {
        for (auto* line : page->ShownItems()) line->Tick();
        page->Update_NewIcon();
    }
}
BENCHMARK(BM_PageTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
