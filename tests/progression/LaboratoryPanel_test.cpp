// The laboratory panel against the devserver over real HTTP, through taps: a research
// level bought from the bottom menu, the shop's free renewal, a product bought from its
// own view when two share a key, and a paid renewal refused on the client for too few gems.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/BigIntegerUtils.h"
#include "core/EAssetType.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/Toast.h"
#include "fixtures/WeaponRoad.h"
#include "progression/AbilityData.h"
#include "progression/UIPanel_Laboratory.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"
#include "weapons/model/WeaponData.h"

namespace {

using ELockType = ContentsLockData::ELockType;

// Uses the same amounts and stage as a plain laboratory account, but with screens, so that taps
// drive the requests. The tests then compare three places: the view, the client's data and the
// server.
class LabPanelRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "obsidian"}, {"value", "10000"}}));
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "1000"}}));
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "quartz"}, {"value", "100"}}));
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "40"}, {"best", "40"}, {"accum", "40"}}));
        ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
        // Opened directly in the client's data, so the menu button and the gem and shop tabs can
        // be used without playing up to them.
        for (ELockType l : {ELockType::_menu_lab, ELockType::_lab_tabGem, ELockType::_lab_tabShop})
            Game().pContentsLockData().Unlock(l);
    }
    static GameData& Game() { return GameData::Instance(); }
    static AbilityData& Ability() { return Game().pAbilityData(); }
    // gtest's ASSERT macros work only in functions that return void. This one returns a pointer,
    // so it notes the failure with EXPECT and hands back null, which the caller must check.
    UIPanel_Laboratory* OpenFromMenu() {
        auto* bar = dynamic_cast<UIPanel_MenuController*>(ui->ShowPanel(EUIPanelType::MenuController));
        EXPECT_NE(bar, nullptr);
        if (!bar) return nullptr;
        driver.RunFrames(2);
        // The bottom menu's laboratory button, as its press calls it.
        bar->OnBtn_Laboratory();
        driver.RunFrames(3);
        // The cast gives null if the press opened no such panel, and the check then covers both a
        // missing and a hidden one.
        auto* lab = dynamic_cast<UIPanel_Laboratory*>(ui->FindPanel(EUIPanelType::Laboratory));
        EXPECT_TRUE(lab && lab->IsShow());
        return lab;
    }
    // Collects the views of a page in the page's own order, skipping item objects that are empty
    // or switched off. `View` has to be the component that page puts on its items.
    template <class View>
    std::vector<View*> Views(UICom_Laboratory_Page* page) {
        std::vector<View*> out;
        for (const auto& o : page->pItems())
            if (o && o->activeSelf()) out.push_back(o->GetComponent<View>());
        return out;
    }
};

// One open panel goes through a research buy, a free renewal, a product buy and a refused renewal.
// Each step relies on the one before: the 950 gems at the end, for example, need the product buy.
TEST_F(LabPanelRoad, AResearchLevelAndShopProductsAreBoughtThroughTheirViews) {
    // Read before the buy and compared as a difference, so the test does not depend on the board
    // size the server hands out.
    const int32_t boardMax = Game().pWeaponData().GetHaveMax();
    UIPanel_Laboratory* lab = OpenFromMenu();
    ASSERT_NE(lab, nullptr);
    UICom_Laboratory_Research_Item* row = nullptr;
    // Looks the row up by its key, so the order of the rows on the page does not matter.
    for (auto* v : Views<UICom_Laboratory_Research_Item>(lab->_obsidian.Get()))
        if (v->pKey() == 114201) row = v;
    ASSERT_NE(row, nullptr);
    // The expected text goes through the shared asset formatter, so this checks the amount and not
    // a fixed spelling of it.
    EXPECT_EQ(row->_textPrice->text(), BigIntegerUtils::ConvertToUserAssetString(1000));
    ASSERT_NO_FATAL_FAILURE(Press(row->_btnBuy.Get()));
    // The tap only starts the request. Without this wait the server could be read before the
    // request has reached it.
    Settle();
    nlohmann::json s = ServerState();
    // Exactly one entry shows that the tap raised this row and no other.
    ASSERT_EQ(s["lab_level_obsidian"].size(), 1u) << s["lab_level_obsidian"].dump();
    EXPECT_EQ(s["lab_level_obsidian"][0].value("current_level", 0), 1);
    EXPECT_EQ(s["asset"].value("obsidian", 0), 9000);
    EXPECT_EQ(Game().GetObsidian(), 9000);
    EXPECT_EQ(Game().pWeaponData().GetHaveMax(), boardMax + 1);
    // The view has to move on to the second level's price by itself: 2000 + 1 x 500 = 2500.
    EXPECT_EQ(row->_textPrice->text(), BigIntegerUtils::ConvertToUserAssetString(2500));

    // The shop: nothing stocked, so the free renewal shows; its products are the server's.
    ASSERT_NO_FATAL_FAILURE(Press(lab->gameObject()->Find("BtnShop")));
    ASSERT_TRUE(lab->IsShowShop());
    UICom_Laboratory_Shop* shop = lab->_shop.Get();
    // Just one of the two renewal buttons may show: the free one while nothing is stocked, the
    // other once the fresh stock has its time.
    ASSERT_TRUE(shop->_btnReInitFree->activeSelf());
    EXPECT_FALSE(shop->_btnReInit->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Press(shop->_btnReInitFree.Get()));
    Settle();
    const nlohmann::json stock = ServerState()["lab_shop_item"];
    // This is a reference to the client's live list, so the loop after the buy sees the new counts
    // without fetching it again.
    const auto& products = Ability().pLabShop_Products();
    ASSERT_FALSE(products.empty());
    for (const auto& p : products) {
        // The server keeps a slot as `item_N` and `item_N_remain`, with N the product's `_index`.
        // The defaults 0 and -1 stand for a missing field and match no real product.
        EXPECT_EQ(stock.value("item_" + std::to_string(p._index), 0), p._key);
        EXPECT_EQ(stock.value("item_" + std::to_string(p._index) + "_remain", -1), p._remainCount);
    }
    EXPECT_TRUE(shop->_btnReInit->activeSelf()) << "a fresh stock has its time";

    // Two auto-merge products: the second view counts down the second.
    std::vector<UICom_Laboratory_Shop_Item*> merges;
    // Joins views to products by index, because the key 114302 appears more than once. The result
    // keeps the order of the views.
    for (auto* v : Views<UICom_Laboratory_Shop_Item>(shop))
        for (const auto& p : products)
            if (p._index == v->pIndex() && p._key == 114302) merges.push_back(v);
    ASSERT_GE(merges.size(), 2u) << "the seeded draw gives two";
    // The second view is the telling one: a buy that looked its product up by key would land on
    // the first.
    const int32_t second = merges[1]->pIndex();
    const double mergeTime = Ability().GetAutoMergeRemainTime();
    // This price button charges gems, 50 for the product, as the balances below show.
    ASSERT_NO_FATAL_FAILURE(Press(merges[1]->_btnPrice[1].Get()));
    Settle();
    s = ServerState();
    // The product tapped falls from 3 to 2, and its twin with the same key stays at 3.
    EXPECT_EQ(s["lab_shop_item"].value("item_" + std::to_string(second) + "_remain", -1), 2);
    EXPECT_EQ(s["lab_shop_item"].value("item_" + std::to_string(merges[0]->pIndex()) + "_remain", -1), 3);
    for (const auto& p : products)
        if (p._key == 114302) {
            EXPECT_EQ(p._remainCount, p._index == second ? 2 : 3) << p._index;
        }
    EXPECT_EQ(s["asset"].value("gem", 0), 1000 - 50);
    EXPECT_EQ(Game().GetGem(), 1000 - 50);
    // The client adds exactly 600 s to what it had, while the server's figure gets a second of
    // leeway.
    EXPECT_DOUBLE_EQ(Ability().GetAutoMergeRemainTime(), mergeTime + 600);
    EXPECT_NEAR(s["boosts"].value("auto_merge_time", 0.0), Ability().GetAutoMergeRemainTime(), 1);

    // A paid renewal with too few gems sends nothing.
    Game().SetGem(10);
    // The countdown is taken out, as it would differ between two reads even if nothing was bought
    // or drawn.
    auto products_ = [&] {
        nlohmann::json shopNow = ServerState()["lab_shop_item"];
        shopNow.erase("remain_time");
        return shopNow;
    };
    const nlohmann::json before = products_();
    // The gems were lowered to 10 on the client alone and the server still counts 950. An
    // unchanged shop therefore shows that the client itself held the request back.
    ASSERT_NO_FATAL_FAILURE(Press(shop->_btnReInit.Get()));
    // Checked before Settle, since the refusal comes with the tap and waits for no answer.
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99101463));
    Settle();
    EXPECT_EQ(products_(), before);
    EXPECT_EQ(Game().GetGem(), 10);
}

}  // namespace
