// The package page's rebuild when a purchase completes, over 113 package rows on one
// sub-tab, its cards already made: what every completed purchase costs while it shows.
// The goal is below 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "TableRows.h"
#include "core/Msg.h"
#include "engine/base/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Store.h"
#include "shop/UIPanel_Shop.h"
#include "state/GameData.h"
#include "tables/_129_market_shop_Package_AOS.h"
#include "ui/UIManager.h"

namespace {

// Sets both the number of table rows and the number of cards the page must show; the error text in
// OpenPage spells the figure out separately.
constexpr int kRows = 113;

// Returns null if the window or the page is missing. With a wrong card count it still returns the
// page, but the state is already marked as skipped, so the caller's timed loop runs no iterations.
UICom_Shop_Pakage* OpenPage(benchmark::State& state) {
    engine::world::Reset();
    engine::Device::SetScreenSize(720, 1280);
    GameData::Instance().Init(true);
    bench_support::Text(1, "Package");
    for (int32_t key : {UICom_Shop_Package_Item_AOS::kTextRemainCount, UICom_Shop_Package_Item_AOS::kTextFree,
                        UICom_Shop_Package_Item_AOS::kTextRemainTime, UICom_Shop_Pakage::kTextTitle})
        bench_support::Text(key, "{0}");
    // The table must hold just the rows added below, or the exact card count checked at the end
    // would not match.
    _129_market_shop_Package_AOS::Clear();
    for (int i = 0; i < kRows; ++i) {
        _129_market_shop_Package_AOS::Values row{};
        row._key = 1 + i;
        row._product_id = "package_" + std::to_string(1 + i);
        // Runs against the insertion order: key 1 gets 113 and key 113 gets 1.
        row._order = kRows - i;  // every rebuild sorts
        row._use = true;
        row._tab = 1;
        row._name = 1;
        row._max_buy_count = 5;
        row._price = 1000;
        // Alternates plain and discounted cards, 57 at 0 and 56 at 20, so a rebuild meets both.
        row._discount_rate = i % 2 ? 20 : 0;
        (void)_129_market_shop_Package_AOS::Add(row);
        // Registered under the row's own product id, so each package has a store entry with a
        // price text.
        engine::services::Store::AddProduct({row._product_id, "₩1,000"});
    }
    UIManager* ui = UIManager::Create();
    auto* shop = dynamic_cast<UIPanel_Shop*>(ui->ShowPanel(EUIPanelType::Shop));
    if (!shop) {
        state.SkipWithError("no shop window");
        return nullptr;
    }
    shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Pakage, false);
    auto* page = shop->GetShopItem<UICom_Shop_Pakage>();
    if (page) page->OnTabBtn(UICom_Shop_Pakage::ETabBtnType::Convenience, false);
    if (!page || page->_items_aos.size() != kRows) state.SkipWithError("the page shows no 113 cards");
    return page;
}

void BM_RebuildOnCompletePurchase(benchmark::State& state) {
    UICom_Shop_Pakage* page = OpenPage(state);
    if (!page) return;
    // One message serves every iteration and goes straight to the page, so no other observer's
    // work is timed.
    const ObserverSystem::Msg::OnCompletePurchase msg;
    for (auto _ : state) {
        page->OnEvent(msg);
        benchmark::DoNotOptimize(page->_items_aos.data());
    }
}
BENCHMARK(BM_RebuildOnCompletePurchase)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
