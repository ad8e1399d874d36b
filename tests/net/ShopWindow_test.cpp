// The shop window against the devserver, through its buttons: the stored tab, the panels it
// hides, the skin switch, the exchange tab's load and badge, the limited-offer reload, and
// the event windows' shortcuts onto the package page.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "fixtures/EventRoad.h"
#include "fixtures/Screens.h"
#include "shop/UIPanel_Event.h"
#include "shop/UIPanel_Shop.h"
#include "state/GameData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"

namespace {

namespace tap = engine::ui::test;
using Tab = UIPanel_Shop::ETabBtnType;

// Drives the shop through its buttons and reads back which page, tab and badge objects are active.
// SetUp logs in once; each test then puts the state it needs on the server, calls Relogin and
// opens the shop. The page and tab readers go through `shop`, which is null until OpenFromMenu or
// the test itself fills it, so they must run after an opening. Taps are followed by driven frames
// before anything is checked.
class ShopWindow : public testing_support::EventRoadTest {
protected:
    void SetUp() override {
        EventRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        // Sent after the first login; every test calls Relogin later than this and before it opens
        // a window.
        ASSERT_TRUE(Act("contents_lock", {{"content_id", "19"}, {"lock", "0"}, {"taken", "1"}}));
    }
    // Goes through the menu's own button, so its wiring is covered too. `shop` is read anew on
    // each call: after a close the member still holds the old pointer, and only Shown() tells that
    // the window is gone. A failed assert leaves just this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void OpenFromMenu() {
        auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->ShowPanel(EUIPanelType::MenuController));
        ASSERT_NE(menu, nullptr);
        driver.RunFor(0.5, 0.05f);
        ASSERT_TRUE(menu->_gbjBtn_Shop->activeInHierarchy());
        tap::Tap(menu->_gbjBtn_Shop.Get());
        driver.RunFor(0.5, 0.05f);
        shop = UIPanel_Shop::Shown();
        ASSERT_NE(shop, nullptr);
    }
    // A null or inactive target fails here instead of being tapped. The 0.3 s afterwards are six
    // frames of 0.05 s.
    void Tap(engine::SceneObject* o) {
        ASSERT_TRUE(o && o->activeInHierarchy());
        tap::Tap(o);
        driver.RunFor(0.3, 0.05f);
    }
    // The index of each page shown, and of each tab in its selected look.
    std::vector<size_t> ShownPages() const {
        // The slots are 0 functional, 1 package, 2 asset, 3 exchange, 4 skin. Returning a list
        // rather than one index lets a test catch two pages shown at once, or none.
        std::vector<size_t> shown;
        for (size_t i = 0; i < 5; ++i)
            if (shop->_gbjShops[i]->activeSelf()) shown.push_back(i);
        return shown;
    }
    std::vector<size_t> SelectedTabs() const {
        std::vector<size_t> shown;
        for (size_t i = 0; i < 5; ++i) {
            // Each tab is a pair of objects of which exactly one may be active, and the "Disabled"
            // one is the selected look. EXPECT keeps the loop going, so every broken pair is
            // reported with its index.
            EXPECT_NE(shop->_gbjTabBtns[i]->activeSelf(), shop->_gbjTabBtns_Disabled[i]->activeSelf()) << i;
            if (shop->_gbjTabBtns_Disabled[i]->activeSelf()) shown.push_back(i);
        }
        return shown;
    }
    std::vector<float> HiddenPanelAlphas() {
        std::vector<float> alphas;
        // These panels are hidden by the alpha of their canvas group, not by deactivation, so
        // activeSelf would not show it. All four must already exist.
        for (EUIPanelType type : {EUIPanelType::Main, EUIPanelType::HUD, EUIPanelType::Formation,
                                  EUIPanelType::DropItemCollector})
            alphas.push_back(ui->GetPanel(type)->pCanvasGroup()->alpha());
        return alphas;
    }
    UIManager* ui = nullptr;
    UIPanel_Shop* shop = nullptr;
};

TEST_F(ShopWindow, ItReopensOnTheLastTabAndHidesTheFourPanelsWhileShown) {
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    EXPECT_EQ(shop->pShowType(), Tab::Functional) << "the first opening";
    EXPECT_EQ(ShownPages(), std::vector<size_t>{0});
    EXPECT_EQ(SelectedTabs(), std::vector<size_t>{0});
    EXPECT_EQ(HiddenPanelAlphas(), std::vector<float>(4, 0.0f));

    // Index 2 differs from the first opening's 0, so the reopening below can only land on it
    // through the stored tab.
    ASSERT_NO_FATAL_FAILURE(Tap(shop->_gbjTabBtns[2].Get()));
    EXPECT_EQ(ShownPages(), std::vector<size_t>{2});
    EXPECT_EQ(SelectedTabs(), std::vector<size_t>{2});
    ASSERT_NO_FATAL_FAILURE(Tap(shop->_gbjBtnClose.Get()));
    EXPECT_EQ(UIPanel_Shop::Shown(), nullptr);
    EXPECT_EQ(HiddenPanelAlphas(), std::vector<float>(4, 1.0f));

    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    EXPECT_EQ(ShownPages(), std::vector<size_t>{2}) << "the asset tab again";
    EXPECT_EQ(shop->GetShopItem<UICom_Shop_Asset>()->gameObject(), shop->_gbjShops[2].Get());
    EXPECT_FALSE(shop->Show()) << "already shown: nothing changes";

    // None is a valid choice that clears the window: no page is active and all five tabs go back
    // to their normal look.
    shop->OnTabBtn(Tab::None, false);
    EXPECT_TRUE(ShownPages().empty());
    EXPECT_TRUE(SelectedTabs().empty());
}

TEST_F(ShopWindow, WithTheSkinSwitchOffTheSkinTabCannotBeChosen) {
    ASSERT_TRUE(Act("server_value", {{"id", "10"}, {"value", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    engine::SceneObject* skin = shop->_gbjTabBtns[4].Get();
    ASSERT_TRUE(skin->activeSelf());
    EXPECT_FALSE(skin->GetComponent<engine::Selectable>()->interactable());
    // The skin button stays visible but not interactable, so the tap is delivered and ignored.
    tap::Tap(skin);
    driver.RunFor(0.3, 0.05f);
    EXPECT_EQ(ShownPages(), std::vector<size_t>{0}) << "the tap does nothing";

    // Stored as the tab by a caller: the page shows, with no tab marked.
    shop->OnTabBtn(Tab::Skin, false);
    EXPECT_EQ(ShownPages(), std::vector<size_t>{4});
    EXPECT_TRUE(SelectedTabs().empty());
    EXPECT_NE(shop->pSkinTab(), nullptr);
}

TEST_F(ShopWindow, TheExchangeTabShowsAfterItsLoadAndItsBadgePulsesOnceWhenABoxWaits) {
    ASSERT_TRUE(Act("set_stage", {{"cur", "500"}, {"best", "500"}}));  // the free boxes' account level
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    // With a count of 1 the fault is spent on the first load, so the same call further down
    // succeeds without clearing anything.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/get_shop_exchange"},
                         {"mode", "game_status"},
                         {"status", "-5"},
                         {"count", "1"}}));
    shop->OnTabBtnExchange(false, UICom_Shop_Exchange::ETabBtnType::Relic);
    // A failed load changes no page that could be waited for, so the wait is for the request queue
    // to drain.
    ASSERT_TRUE(RunUntil([&] { return client->pRequests().empty(); }));
    driver.RunFor(0.3, 0.05f);
    EXPECT_EQ(ShownPages(), std::vector<size_t>{0}) << "a failed load keeps the page";
    EXPECT_EQ(shop->pShowType(), Tab::Exchange) << "but the stored tab is already the exchange";

    // Page 3 comes up only once the reply is in, hence the wait on ShownPages instead of a fixed
    // time.
    shop->OnTabBtnExchange(false, UICom_Shop_Exchange::ETabBtnType::Relic);
    ASSERT_TRUE(RunUntil([&] { return ShownPages() == std::vector<size_t>{3}; }));
    EXPECT_EQ(shop->GetShopItem<UICom_Shop_Exchange>()->pTabBtnType(),
              UICom_Shop_Exchange::ETabBtnType::Relic);

    GameData& game = GameData::Instance();
    // Both free boxes are given 600 s to go, so the badge has no reason to show. Setting just one
    // of them to 0 below is enough to turn it on.
    game.pShopExchangeRemainTime_HonorFreeBox(600);
    game.pShopExchangeRemainTime_CrystalSword_1(600);
    driver.RunFrames(2);
    EXPECT_FALSE(shop->_gbjExchangeNew->activeSelf());
    game.pShopExchangeRemainTime_HonorFreeBox(0);
    ASSERT_TRUE(game.IsAbleToTakeShopExchangeFreeItem(
        std::vector<ERandomBoxType>{ERandomBoxType::Honor_Total, ERandomBoxType::CrystalSword_1}));
    // Small steps, ten frames of 0.025 s, stop the pulse near its 1.3 peak; half a second later
    // the scale must be back at exactly 1.
    driver.RunFor(0.25, 0.025f);
    EXPECT_TRUE(shop->_gbjExchangeNew->activeSelf());
    EXPECT_NEAR(shop->_gbjExchangeNew->localScale().x, 1.3f, 0.05f);
    driver.RunFor(0.5, 0.05f);
    EXPECT_FLOAT_EQ(shop->_gbjExchangeNew->localScale().x, 1.0f) << "once, not looping";
    game.pShopExchangeRemainTime_HonorFreeBox(600);
    driver.RunFrames(2);
    EXPECT_FALSE(shop->_gbjExchangeNew->activeSelf()) << "taken: hidden until a box waits again";
}

TEST_F(ShopWindow, OpeningWithTheOrderTimerRunOutReloadsTheLimitedOffers) {
    ASSERT_TRUE(Act("shop_limited", {{"product_id", "package_5_aos"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    GameData& game = GameData::Instance();
    // Emptied on the client only. The server still has the offer, so a filled list later proves
    // that a reload took place.
    game.pShopLimited().clear();
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    EXPECT_TRUE(client->pRequests().empty()) << "the order timer still runs: no reload";
    ASSERT_NO_FATAL_FAILURE(Tap(shop->_gbjBtnClose.Get()));
    // Just past 600 s, in 1202 frames of half a second. Tick_Slow is then called by hand before
    // the remaining time is read, which must be below zero for the reopening to reload.
    driver.RunFor(601.0, 0.5f);
    game.Tick_Slow();
    ASSERT_LT(game.GetShopPakageOrderRemainTime(), 0);
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    ASSERT_TRUE(RunUntil([&] { return !game.pShopLimited().empty(); }));
    EXPECT_EQ(game.pShopLimited()[0]._productID, "package_5_aos");
    EXPECT_LT(game.pShopLimited()[0]._beginTime, 0) << "its window began";
    EXPECT_GT(game.pShopLimited()[0]._remainTime, 80000);
    // The reload also starts the order timer again, so the next opening would not ask.
    EXPECT_GT(game.GetShopPakageOrderRemainTime(), 590);
}

TEST_F(ShopWindow, TheEventShortcutsOpenThePackagePageAndTheLimitedSubTab) {
    ASSERT_TRUE(Act("event", {{"type", "2"}, {"point", "0"}}));
    ASSERT_TRUE(Act("set_chance_up", {{"featured", "103206"}, {"five", "0"}, {"six", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ui->ShowPanel(EUIPanelType::MenuController);
    driver.RunFor(0.5, 0.05f);

    auto* list = dynamic_cast<UIPanel_Event*>(ui->ShowPanel(EUIPanelType::Event));
    ASSERT_NE(list, nullptr);
    driver.RunFrames(2);
    UICom_Event_Item* payment = nullptr;
    UICom_Event_Item* chanceUp = nullptr;
    // The list may hold null or inactive entries; only active ones count as running events.
    for (auto& e : list->_events)
        if (e && e->gameObject()->activeSelf()) {
            if (e->pEventtype() == EEventType::Payment) payment = e.Get();
            if (e->pEventtype() == EEventType::WeaponChanceUp) chanceUp = e.Get();
        }
    ASSERT_TRUE(payment && chanceUp);
    ASSERT_NO_FATAL_FAILURE(Tap(payment->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return ui->IsShowPanel(EUIPanelType::Event_Payment); }));
    auto* window = dynamic_cast<UIPanel_Event_Payment*>(ui->GetPanel(EUIPanelType::Event_Payment));
    ASSERT_NO_FATAL_FAILURE(Tap(window->gameObject()->Find("Container/BtnShortcut")));
    // The shop came up through the shortcut and not through OpenFromMenu, so the member has to be
    // filled here.
    shop = UIPanel_Shop::Shown();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(ShownPages(), std::vector<size_t>{1});
    ASSERT_NO_FATAL_FAILURE(Tap(shop->_gbjBtnClose.Get()));

    list = dynamic_cast<UIPanel_Event*>(ui->ShowPanel(EUIPanelType::Event));
    driver.RunFrames(2);
    // Reuses the item found in the first showing of the list; Tap asserts that it is active again.
    ASSERT_NO_FATAL_FAILURE(Tap(chanceUp->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return ui->IsShowPanel(EUIPanelType::Event_WeaponChanceUp); }));
    auto* popup =
        dynamic_cast<UIPanel_Event_WeaponChanceUp*>(ui->GetPanel(EUIPanelType::Event_WeaponChanceUp));
    ASSERT_NO_FATAL_FAILURE(Tap(popup->_gbjBtnShortcut.Get()));
    shop = UIPanel_Shop::Shown();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(ShownPages(), std::vector<size_t>{1});
    // Both shortcuts lead to page 1, so only the sub-tab shows that this one goes on to the
    // limited offers.
    EXPECT_EQ(shop->GetShopItem<UICom_Shop_Pakage>()->pTabBtnType(), UICom_Shop_Pakage::ETabBtnType::Limited);
}

}  // namespace
