// The promotions against the devserver, through their buttons: the HUD package button with
// its new mark and the check dates it keeps, the popup's cards of the promotions running
// when it was made, a card bought through the store, a limited card's countdown, a running
// pension, the store switched off; and the functional tab's level purchase on both sides.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/UIPanel_HUD.h"
#include "core/BuildSettings.h"
#include "core/Msg.h"
#include "engine/frame/Frame.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Services.h"
#include "engine/platform/Store.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/EventRoad.h"
#include "fixtures/Screens.h"
#include "fixtures/TapReach.h"
#include "net/ReplyReader.h"
#include "progression/AbilityData.h"
#include "quests/ContentsLockData.h"
#include "shop/InAppManager.h"
#include "shop/UICom_HUD_Pakage.h"
#include "shop/UIPanel_Package_Collection.h"
#include "shop/UIPanel_Shop.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_SimpleMsg.h"

namespace {

namespace svc = engine::services;
namespace tap = engine::ui::test;
using Card = UICom_Package_Collection_Item;
using FunctionalCard = UICom_Shop_Functional_Item;

// The promotions' times are set on the server relative to the present and reach the client with
// the next login. A test can then change the client's copy by hand to reach a state, such as a
// nearly used limit, without going through the server.
class ShopPromotion : public testing_support::EventRoadTest {
protected:
    void SetUp() override {
        EventRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        svc::Store::SetReceiptKey(BuildSettings::Text(svc::kReceiptKeySetting).value_or(""));
        InAppManager::FillCatalogue();
        ASSERT_TRUE(Control({{"action", "channel_config"}, {"key", "use_inapp"}, {"value", "TRUE"}}));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        // Content 11 governs the HUD's package button: the first test locks it again and the
        // button hides. The shop itself has another lock, which the functional test opens for
        // itself.
        ASSERT_TRUE(Act("contents_lock", {{"content_id", "11"}, {"lock", "0"}, {"taken", "1"}}));
        recorder = std::make_unique<engine::frame::ScopedSystem>(
            "promotion.sent", engine::frame::Phase::AfterUpdate, [this] {
                // The queue is read again after each update, so a request that waits for several
                // frames is met several times and recorded once, when it is first seen.
                for (const auto& r : client->pRequests())
                    if (std::find(seen.begin(), seen.end(), r) == seen.end()) {
                        seen.push_back(r);
                        sent.push_back(r->_method);
                    }
            });
    }
    void TearDown() override {
        // The callback uses the client and the lists, so it has to go before either of them does.
        recorder.reset();
        seen.clear();
        EventRoadTest::TearDown();
    }
    // A time in whole seconds, moved by the offset: -3600 is an hour ago and 45 is 45 seconds
    // ahead. It follows the real clock and not the time that the driver runs through.
    static std::string Now(int64_t offset) {
        return std::to_string(static_cast<int64_t>(std::time(nullptr)) + offset);
    }
    // Begin and end are both offsets from now. Without an end the promotion runs for another 86400
    // seconds, one day. Calling it again for the same product moves its times.
    bool Promote(const char* product, int64_t begin, int64_t end = 86400) {
        return Act("shop_promotion", {{"product", product}, {"begin", Now(begin)}, {"end", Now(end)}});
    }
    // The button is looked up by its path in the HUD, so renaming either object there makes this
    // return null, and the tests stop at their null check.
    UICom_HUD_Pakage* ShowHud() {
        auto* hud = dynamic_cast<UIPanel_HUD*>(ui->ShowPanel(EUIPanelType::HUD));
        if (!hud) return nullptr;
        driver.RunFor(0.5, 0.05f);
        engine::SceneObject* holder = hud->gameObject()->Find("Left/BtnPakage");
        return holder ? holder->GetComponent<UICom_HUD_Pakage>() : nullptr;
    }
    // Waits until nothing lies over the object, then taps and runs 0.3 seconds. The covering
    // object is looked up after the wait, so a failure names what was still in the way.
    void Tap(engine::SceneObject* o) {
        ASSERT_TRUE(o && o->activeInHierarchy()) << (o ? o->name() : "none");
        const bool reachable = RunUntil([&] { return testing_support::TapReaches(o); });
        engine::SceneObject* over = testing_support::TopmostAt(o);
        ASSERT_TRUE(reachable) << o->name() << " is covered by " << (over ? over->name() : "nothing");
        tap::Tap(o);
        driver.RunFor(0.3, 0.05f);
    }
    // A popup that exists but is closed counts as none, so Cards and CardOf find nothing until it
    // is shown.
    UIPanel_Package_Collection* Popup() {
        auto* popup =
            dynamic_cast<UIPanel_Package_Collection*>(ui->FindPanel(EUIPanelType::Package_Collection));
        return popup && popup->IsShow() ? popup : nullptr;
    }
    // Keeps the order on the screen, which the tests compare. A card without a row adds an empty
    // string, so it shows up as a difference instead of being skipped.
    std::vector<std::string> Cards() {
        std::vector<std::string> ids;
        if (UIPanel_Package_Collection* popup = Popup())
            for (Card* card : popup->ShownOrder())
                ids.push_back(card->pTableInfo() ? card->pTableInfo()->_product_id : "");
        return ids;
    }
    Card* CardOf(const std::string& productId) {
        if (UIPanel_Package_Collection* popup = Popup())
            for (Card* card : popup->ShownOrder())
                if (card->pTableInfo() && card->pTableInfo()->_product_id == productId) return card;
        return nullptr;
    }
    void ClosePopup() {
        ASSERT_NE(Popup(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Tap(Popup()->_gbjBtnClose.Get()));
        driver.RunFor(0.5, 0.05f);
        ASSERT_EQ(Popup(), nullptr);
    }
    UIPanel_MessageBox* Box() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->GetPanel(EUIPanelType::MessageBox));
        return box && ui->IsShowPanel(EUIPanelType::MessageBox) && !box->Messages().empty() ? box : nullptr;
    }
    std::string TakeBox() {
        // Waits for a box, an idle client and a finished purchase together, so that the box read
        // is the last word on the tap. The text is copied before confirming, which may take the
        // message away.
        EXPECT_TRUE(RunUntil(
            [&] { return Box() && client->IsAllTaskDone() && !InAppManager::Instance()->IsPurchasing(); }));
        driver.RunFrames(2);
        UIPanel_MessageBox* box = Box();
        if (!box) return {};
        const std::string text = box->Messages().back()._msg;
        box->OnBtnConfirm(false);
        driver.RunFor(1.0);
        return text;
    }
    // Reads the middle slot alone. An empty string means that no toast is shown there, so
    // comparing it with a real text fails as it should.
    std::string Toast() {
        auto* toasts = dynamic_cast<UIPanel_SimpleMsg*>(ui->FindPanel(EUIPanelType::SimpleMsg));
        if (!toasts) return {};
        auto& item = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Middle)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
    static std::string Text(int32_t key) { return TableManager::GetString(key); }
    // The server's can-buy answer for the product, asked without the card's checks.
    int64_t CanBuy(const char* productId) {
        std::optional<int64_t> status;
        WebClient::Json fields = WebClient::Json::object();
        fields["product_id"] = productId;
        client->AddRequest(
            "/can_buy_cash_item", std::move(fields),
            [&](const std::string& body) { status = ReplyReader::Parse(body, "raw").Status32(); }, false,
            false);
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
        return status.value_or(0);
    }
    std::vector<std::string> SentSince(size_t from) {
        return std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(from), sent.end());
    }
    // The leading :: is needed because the fixture has the same name as the game's type, and
    // inside the class the plain name means the fixture. The pointer leads into the game data's
    // list, so look it up again after a login.
    static const ::ShopPromotion* PromotionOf(const std::string& productId) {
        for (const auto& p : GameData::Instance()._shopPromotions)
            if (p._product_id == productId) return &p;
        return nullptr;
    }

    // The shop on its functional tab.
    UICom_Shop_Functional* OpenFunctional() {
        // This returns a pointer, and gtest's fatal assertions need a void function, so each step
        // uses EXPECT and then returns null by hand. Callers check for null before using the page.
        auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->ShowPanel(EUIPanelType::MenuController));
        EXPECT_NE(menu, nullptr);
        if (!menu) return nullptr;
        driver.RunFor(0.5, 0.05f);
        Tap(menu->_gbjBtn_Shop.Get());
        UIPanel_Shop* shop = UIPanel_Shop::Shown();
        EXPECT_NE(shop, nullptr);
        if (!shop) return nullptr;
        if (shop->pShowType() != UIPanel_Shop::ETabBtnType::Functional) Tap(shop->_gbjTabBtns[0].Get());
        EXPECT_TRUE(RunUntil([&] { return client->IsAllTaskDone(); }));
        return shop->GetShopItem<UICom_Shop_Functional>();
    }
    static FunctionalCard* FunctionalOf(UICom_Shop_Functional* page, int32_t key) {
        for (const auto& card : page->pItems())
            if (card && card->pTableInfo()->_key == key) return card.Get();
        return nullptr;
    }
    std::unique_ptr<engine::frame::ScopedSystem> recorder;
    // Keeps the requests alive, so a new one cannot share an address with one already seen. The
    // functional test also reads the fields of the last request from here.
    std::vector<std::shared_ptr<WebClientRequest>> seen;
    std::vector<std::string> sent;
    UIManager* ui = nullptr;
};

TEST_F(ShopPromotion, TheHudMarkFollowsTheBeginTimesSeenAndThePopupKeepsItsFirstCards) {
    // One promotion began an hour ago, one ten minutes ago, and the third begins in 45 seconds, so
    // two are running when the popup is first made.
    ASSERT_TRUE(Promote("promo_goods_2_aos", -3600));
    ASSERT_TRUE(Promote("promo_daily_pair_aos", -600));
    ASSERT_TRUE(Promote("promo_goods_3_aos", 45));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    UICom_HUD_Pakage* button = ShowHud();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->pIsListening());
    EXPECT_TRUE(button->_gbjBtn->activeSelf());
    EXPECT_TRUE(button->_gbjNew->activeSelf()) << "nothing seen yet";

    ASSERT_NO_FATAL_FAILURE(Tap(button->_gbjBtn.Get()));
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Cards(), (std::vector<std::string>{"promo_goods_2_aos", "promo_daily_pair_aos"}));
    // What is kept for a product is the begin time that was seen and not the moment of looking. A
    // promotion whose begin moves therefore no longer matches its stored text and counts as new
    // again.
    for (const char* id : {"promo_goods_2_aos", "promo_daily_pair_aos"})
        EXPECT_EQ(engine::Preferences::GetString(UICom_HUD_Pakage::CheckDateKey(id)),
                  engine::time::ToDateTimeText(PromotionOf(id)->_begin))
            << id;
    EXPECT_FALSE(engine::Preferences::HasKey(UICom_HUD_Pakage::CheckDateKey("promo_goods_3_aos")))
        << "not begun";
    EXPECT_FALSE(button->_gbjNew->activeSelf());
    // The message makes the button look again. The mark must stay off because of the stored dates,
    // and not just because the tap turned it off.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnCompletePurchase());
    EXPECT_FALSE(button->_gbjNew->activeSelf()) << "both seen";

    // The third begins on the client's clock; the popup made before keeps its two cards,
    // and the HUD marks the one not seen.
    ASSERT_NO_FATAL_FAILURE(ClosePopup());
    // 46 seconds in steps of 0.25 carry the client past the third promotion's begin at 45.
    driver.RunFor(46, 0.25f);
    GameData::Instance().Tick_Slow();  // the game scene's slow tick, which this road has not
    ASSERT_TRUE(PromotionOf("promo_goods_3_aos")->IsActive());
    ASSERT_NO_FATAL_FAILURE(Tap(button->_gbjBtn.Get()));
    EXPECT_EQ(Cards(), (std::vector<std::string>{"promo_goods_2_aos", "promo_daily_pair_aos"}));
    // Opening the popup stores the date of the promotion that has now begun, even though the popup
    // has no card for it.
    EXPECT_TRUE(engine::Preferences::HasKey(UICom_HUD_Pakage::CheckDateKey("promo_goods_3_aos")));
    ASSERT_NO_FATAL_FAILURE(ClosePopup());

    // The server moves the first one's start later: seen before, due again. A stage
    // event without a change of stage does not look.
    ASSERT_TRUE(Promote("promo_goods_2_aos", -60));
    ASSERT_TRUE(Promote("promo_goods_3_aos", -30));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // From 3 to 3 is no change, so the button does not look and the mark stays off although a new
    // date is due. From 3 to 4 it looks, and the mark appears.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeStage(3, 3));
    EXPECT_FALSE(button->_gbjNew->activeSelf());
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeStage(3, 4));
    EXPECT_TRUE(button->_gbjNew->activeSelf());

    // What a restart keeps: the dates seen.
    ASSERT_NO_FATAL_FAILURE(Tap(button->_gbjBtn.Get()));
    ASSERT_NO_FATAL_FAILURE(ClosePopup());
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // The login alone does not prove anything about the mark, so a message makes the button
    // compare the freshly loaded promotions with the dates stored before.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnCompletePurchase());
    EXPECT_TRUE(button->_gbjBtn->activeSelf());
    EXPECT_FALSE(button->_gbjNew->activeSelf());

    // Locked again, or with nothing running, the button hides.
    ASSERT_TRUE(Act("contents_lock", {{"content_id", "11"}, {"lock", "1"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnUnlockContents(ContentsLockData::ELockType::_hud_package));
    EXPECT_FALSE(button->_gbjBtn->activeSelf());
    // The lock is opened again before the promotions are switched off, so this time the empty list
    // is the one reason left for the button to hide.
    ASSERT_TRUE(Act("contents_lock", {{"content_id", "11"}, {"lock", "0"}, {"taken", "1"}}));
    ASSERT_TRUE(Act("shop_promotion", {{"off", "1"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnUnlockContents(ContentsLockData::ELockType::_hud_package));
    EXPECT_FALSE(button->_gbjBtn->activeSelf());
}

TEST_F(ShopPromotion, WithTheStoreOffTheButtonHidesAndHearsNothing) {
    // Replaces the TRUE that SetUp sent, and the login below brings it to the client. With the
    // content unlocked and a promotion running, the store switch is the only thing that can hide
    // the button.
    ASSERT_TRUE(Control({{"action", "channel_config"}, {"key", "use_inapp"}, {"value", "FALSE"}}));
    ASSERT_TRUE(Promote("promo_goods_2_aos", -3600));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    UICom_HUD_Pakage* button = ShowHud();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->_gbjBtn->activeSelf());
    EXPECT_FALSE(button->pIsListening());
    // A button that listened would look again on this message. It must stay hidden and unchanged.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnCompletePurchase());
    EXPECT_FALSE(button->_gbjBtn->activeSelf());
}

TEST_F(ShopPromotion, ACardIsBoughtThroughTheStoreAndSellsOutAfterItsLimit) {
    ASSERT_TRUE(Promote("promo_goods_1_aos", -3600));
    ASSERT_TRUE(Promote("promo_goods_4_aos", -3600));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // Two purchases are entered on the client alone, after the login so that they are not
    // replaced. The limit is 3, so the card shows "1 left" and a single purchase through the store
    // sells it out.
    GameData::Instance().pPurchaseInfos().push_back(PurchaseInfo{"promo_goods_1_aos", 2});
    UICom_HUD_Pakage* button = ShowHud();
    ASSERT_NE(button, nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap(button->_gbjBtn.Get()));
    Card* card = CardOf("promo_goods_1_aos");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->_textRemain->text(), "1 left");
    EXPECT_EQ(card->_textPrice->text(), svc::Store::GetProduct("promo_goods_1_aos")->priceText);

    const size_t before = sent.size();
    ASSERT_NO_FATAL_FAILURE(Tap(card->_gbjBtnPurchase.Get()));
    EXPECT_EQ(TakeBox(), Text(InAppManager::kTextPurchased));
    // The server is asked before the store, so this request must be the first one after the tap.
    EXPECT_EQ(SentSince(before).front(), "/can_buy_cash_item");
    // Shown, the completed purchase refreshes the cards where they stand.
    EXPECT_EQ(GameData::Instance().GetPurchaseInfo("promo_goods_1_aos")->_buyCount, 3);
    EXPECT_EQ(card->_textRemain->text(), "0 left");
    EXPECT_TRUE(card->pSoldOut());
    EXPECT_FALSE(card->_gbjBtnPurchase->activeSelf());
    EXPECT_TRUE(card->_gbjPurchased->activeSelf());
    EXPECT_TRUE(card->_gbjPurchasedDim->activeSelf());
    // The same card object is refreshed in place, which is why the pointer taken before the
    // purchase can still be read above. The order is worked out again when the popup opens:
    // promo_goods_4_aos moves to the front and the sold-out card goes last.
    EXPECT_EQ(Cards().front(), "promo_goods_1_aos") << "not moved while shown";
    ASSERT_NO_FATAL_FAILURE(ClosePopup());
    ASSERT_NO_FATAL_FAILURE(Tap(button->_gbjBtn.Get()));
    EXPECT_EQ(Cards(), (std::vector<std::string>{"promo_goods_4_aos", "promo_goods_1_aos"}))
        << "sold out last";
    // A promotion's package sells only while a promotion of it runs.
    EXPECT_EQ(CanBuy("promo_goods_4_aos"), 1);
    EXPECT_EQ(CanBuy("promo_goods_5_aos"), -129001004);
    // A promotion from 600 to 1200 seconds ahead is known to the server but has not begun, and is
    // refused with the same status as having none.
    ASSERT_TRUE(Promote("promo_goods_5_aos", 600, 1200));
    EXPECT_EQ(CanBuy("promo_goods_5_aos"), -129001004) << "not begun";
}

TEST_F(ShopPromotion, ALimitedCardCountsDownThenRefusesAndARunningPensionRefuses) {
    ASSERT_TRUE(Promote("promo_flash_aos", -3600));
    ASSERT_TRUE(Promote("pension_2", -3600));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    GameData& game = GameData::Instance();
    // The product id is written with spaces around it, and the card must still find its window, so
    // the ids have to be compared without the outer spaces. The 90 is the number of seconds left.
    game.pShopLimited() = {ShopLimited{" promo_flash_aos ", 0, 90.0}};
    // One day of pension remains on the client. Like the window above, it is set after the login,
    // which would otherwise load the server's value over it.
    game.pPension_pakage19(86400);
    UICom_HUD_Pakage* button = ShowHud();
    ASSERT_NE(button, nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap(button->_gbjBtn.Get()));
    Card* flash = CardOf("promo_flash_aos");
    Card* pension = CardOf("pension_2");
    ASSERT_TRUE(flash && pension);
    EXPECT_NEAR(flash->pRemainTime_1(), 90.0, 1.0) << "the window as the card was refreshed";
    // Each whole second once, in amber.
    std::vector<int32_t> shown;
    // 60 frames of 0.1 seconds are 6 seconds, enough for at least five different whole seconds. A
    // value is added when it differs from the last one, so the loop below finds a skipped second
    // as a step larger than 1.
    for (int i = 0; i < 60; ++i) {
        driver.RunFrames(1, 0.1f);
        if (shown.empty() || shown.back() != flash->pRemainTime_2()) shown.push_back(flash->pRemainTime_2());
    }
    ASSERT_GE(shown.size(), 5u);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] - 1);
    EXPECT_EQ(flash->_textRemain->text().rfind("<color=#FFC000FF>", 0), 0u) << flash->_textRemain->text();
    ASSERT_TRUE(RunUntil([&] {
        // The rest of the 90 seconds runs in larger steps, since single seconds no longer matter.
        // Both the exact time and the whole seconds shown must end at 0 and not below.
        driver.RunFrames(1, 0.25f);
        return flash->pRemainTime_2() == 0 && flash->pRemainTime_1() == 0;
    }));
    EXPECT_EQ(flash->_textRemain->text(), "<color=red>" + Text(Card::kTextClosed) + "</color>");

    svc::ClearCalls();
    const size_t before = sent.size();
    ASSERT_NO_FATAL_FAILURE(Tap(flash->_gbjBtnPurchase.Get()));
    EXPECT_EQ(TakeBox(), Text(Card::kTextRefusedClosed));
    ASSERT_NO_FATAL_FAILURE(Tap(pension->_gbjBtnPurchase.Get()));
    EXPECT_EQ(TakeBox(), Text(Card::kTextRefusedRunning));
    // One size check covers both taps: the closed offer and the running pension are each refused
    // on the client before anything is queued.
    EXPECT_EQ(sent.size(), before) << "nothing is sent";
    EXPECT_TRUE(svc::CallsOf("store").empty());
}

TEST_F(ShopPromotion, AFunctionalLevelIsBoughtOnBothSidesAndKeptOverARestart) {
    ASSERT_TRUE(Act("set_currency", {{"currency", "gem"}, {"value", "1000"}}));
    // SetUp unlocks content 11 only, so the shop's own lock is opened here, before the login that
    // brings it to the client.
    ASSERT_TRUE(Act("contents_lock", {{"content_id", "19"}, {"lock", "0"}, {"taken", "1"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    GameData& game = GameData::Instance();
    UICom_Shop_Functional* page = OpenFunctional();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_textTitle->text(), Text(UICom_Shop_Functional::kTextTitle));
    FunctionalCard* fast = FunctionalOf(page, 1);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->_textPrice->text(), "100");
    EXPECT_EQ(fast->_textLevel->text(), "LV.0 / 50");

    // Progress waiting to be counted: the request goes after its flush.
    game.pSyncData().AddGold(1);
    const size_t before = sent.size();
    ASSERT_NO_FATAL_FAILURE(Tap(fast->_gbjBtnPurchase.Get()));
    // Waits for the new level as well as for an idle client, because the client could be idle in
    // the moment before the request is queued.
    ASSERT_TRUE(
        RunUntil([&] { return client->IsAllTaskDone() && game.pAbilityData().GetShopItemLevel(1) == 1; }));
    EXPECT_EQ(SentSince(before), (std::vector<std::string>{"/sync_infos", "/add_level_functionality"}));
    EXPECT_EQ(seen.back()->_data.value("table_id", 0), 1);
    EXPECT_EQ(game.GetGem(), 900);
    EXPECT_EQ(fast->_textLevel->text(), "LV.1 / 50");
    // The first level costs 100, and from level 1 on the price is 150 plus 50 for each level
    // owned: 200 at level 1 and 300 at level 3.
    EXPECT_EQ(fast->_textPrice->text(), "200") << "150 + 1 x 50";
    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_EQ(game.GetGem(), 900);
    EXPECT_EQ(game.pAbilityData().GetShopItemLevel(1), 1);

    // At level 3 the next level costs 150 + 3 x 50; a level past the account's is refused
    // on the client with nothing sent.
    ASSERT_TRUE(Act("set_shop_level", {{"key", "1"}, {"level", "3"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // The shop is closed and opened again, so the cards are read from a page that opened after the
    // new level was loaded.
    UIPanel_Shop::Shown()->OnBtnCancel(false);
    driver.RunFor(0.5, 0.05f);
    page = OpenFunctional();
    ASSERT_NE(page, nullptr);
    fast = FunctionalOf(page, 1);
    EXPECT_EQ(fast->_textPrice->text(), "300");
    const int32_t accountLevel = game.GetAccountLevel();
    // Level 50 is the top. With the account below it, the refusal that follows comes from the
    // account's level and not from the end of the table.
    ASSERT_LT(accountLevel, 50);
    ASSERT_TRUE(Act("set_shop_level", {{"key", "1"}, {"level", std::to_string(accountLevel)}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // The shop stays open over this login, so the page is told by hand to show the new level
    // before the button is tapped.
    page->Refresh();
    const size_t quiet = sent.size();
    ASSERT_NO_FATAL_FAILURE(Tap(fast->_gbjBtnPurchase.Get()));
    // This refusal appears as a toast in the middle of the screen and not in the message box, so
    // there is nothing to confirm and TakeBox would wait in vain.
    EXPECT_EQ(Toast(), Text(FunctionalCard::kTextLevelTooLow));
    EXPECT_EQ(sent.size(), quiet);
    EXPECT_EQ(game.pAbilityData().GetShopItemLevel(1), accountLevel);
}

}  // namespace
