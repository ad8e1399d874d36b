// The shop's package page against the devserver, through its buttons: the sub-tabs the
// offers open, the free package's boosts and daily limit, store packages behind the
// server's can-buy check (pensions, limits, no-ads), the countdown of a limited offer,
// the functional level request's refusals, and what both sides keep after a restart.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BuildSettings.h"
#include "core/Msg.h"
#include "engine/frame/Frame.h"
#include "engine/platform/Services.h"
#include "engine/platform/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/EventRoad.h"
#include "fixtures/Screens.h"
#include "fixtures/TapReach.h"
#include "net/ReplyReader.h"
#include "progression/AbilityData.h"
#include "shop/InAppManager.h"
#include "shop/UIPanel_Shop.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

namespace svc = engine::services;
namespace tap = engine::ui::test;
using Sub = UICom_Shop_Pakage::ETabBtnType;
using Card = UICom_Shop_Package_Item_AOS;

// Tests drive the client through its buttons and drive the server through Act, Control, Raw and
// Notify. Act and Notify change the server's side, so a test follows them with Relogin when the
// client should know about the change, and leaves Relogin out when the two sides should disagree.
class ShopPackage : public testing_support::EventRoadTest {
protected:
    void SetUp() override {
        EventRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        // The store gets the same setting that Notify signs its receipts with, so both kinds of
        // purchase carry signatures made from one key. An unset key becomes an empty string on
        // both sides.
        svc::Store::SetReceiptKey(BuildSettings::Text(svc::kReceiptKeySetting).value_or(""));
        InAppManager::FillCatalogue();
        ASSERT_TRUE(Control({{"action", "channel_config"}, {"key", "use_inapp"}, {"value", "TRUE"}}));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        // This follows the login, so the client may still hold the old lock state. The tests in
        // this file call Relogin before they open the shop.
        ASSERT_TRUE(Act("contents_lock", {{"content_id", "19"}, {"lock", "0"}, {"taken", "1"}}));
        // Every request the client puts in its queue, in order.
        recorder = std::make_unique<engine::frame::ScopedSystem>(
            "package.sent", engine::frame::Phase::AfterUpdate, [this] {
                // A request can stay in the queue for several frames, and this runs after each
                // update, so the list of seen requests is what keeps one request from being
                // recorded many times. Two requests with the same path are different objects and
                // are both recorded.
                for (const auto& r : client->pRequests())
                    if (std::find(seen.begin(), seen.end(), r) == seen.end()) {
                        seen.push_back(r);
                        sent.push_back(r->_method);
                    }
            });
    }
    void TearDown() override {
        // The recorder's callback reads the client and both lists, so it is removed before the
        // lists are emptied and before the base class takes its part down.
        recorder.reset();
        seen.clear();
        EventRoadTest::TearDown();
    }
    // Goes in by the menu's shop button, as a player does, and sets shop and page for the other
    // helpers. SubTab, CardOf, Reveal and Close use those pointers without a check, so Open has to
    // succeed first.
    void Open() {
        auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->ShowPanel(EUIPanelType::MenuController));
        ASSERT_NE(menu, nullptr);
        driver.RunFor(0.5, 0.05f);
        ASSERT_NO_FATAL_FAILURE(Tap(menu->_gbjBtn_Shop.Get()));
        shop = UIPanel_Shop::Shown();
        ASSERT_NE(shop, nullptr);
        // The shop opens on the tab it showed last.
        if (shop->pShowType() != UIPanel_Shop::ETabBtnType::Pakage) {
            ASSERT_NO_FATAL_FAILURE(Tap(shop->_gbjTabBtns[1].Get()));
        }
        page = shop->GetShopItem<UICom_Shop_Pakage>();
        ASSERT_TRUE(page && page->gameObject()->activeInHierarchy());
        ASSERT_NE(page, nullptr);
        // Waiting for an idle client keeps requests sent by the opening itself out of what a test
        // counts later from sent.size().
        ASSERT_TRUE(RunUntil([&] { return client->IsAllTaskDone(); }));
    }
    // Leaves shop and page pointing at the closed screen. Nothing may use them again until another
    // Open has set them.
    void Close() {
        shop->OnBtnCancel(false);
        driver.RunFor(0.5, 0.05f);
        ASSERT_EQ(UIPanel_Shop::Shown(), nullptr);
    }
    // The last box the server road showed (error codes, a failed flush); none when none.
    std::string RoadBox() {
        // The texts are read after the client is idle, since an error box belongs to a reply that
        // may still be on its way. Reading sooner could return an older box or none.
        EXPECT_TRUE(RunUntil([&] { return client->IsAllTaskDone(); }));
        const auto texts = roadUI.BoxTexts();
        return texts.empty() ? std::string() : texts.back();
    }
    // A fatal assertion here leaves this helper and not the test, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. The tap waits until the object can be reached, for example while a
    // closing box still covers it, and then runs 0.3 seconds so that the click takes effect.
    void Tap(engine::SceneObject* o) {
        ASSERT_TRUE(o && o->activeInHierarchy()) << (o ? o->name() : "none");
        const bool reachable = RunUntil([&] { return testing_support::TapReaches(o); });
        engine::SceneObject* over = testing_support::TopmostAt(o);
        ASSERT_TRUE(reachable) << o->name() << " is covered by " << (over ? over->name() : "nothing");
        tap::Tap(o);
        driver.RunFor(0.3, 0.05f);
    }
    // A card below the list's view: the player drags the list up until its button is there.
    void Reveal(engine::SceneObject* o) {
        // The tab button stands above the list, so its position tells which sign of y is up on the
        // screen. With the centre at y 600 and the tab at 900, top is 850 and low is 350; with the
        // tab at 300 they change places. Either way the drag goes from low to top, 500 units
        // through the list's centre.
        engine::SceneObject* view = page->_rtItems->gameObject()->parent();
        const engine::Vec2 centre = tap::ScreenPointOf(view);
        const engine::Vec2 top{
            centre.x,
            centre.y + (tap::ScreenPointOf(page->tabBtns[1]._gbj.Get()).y > centre.y ? 250.0f : -250.0f)};
        const engine::Vec2 low{centre.x, 2 * centre.y - top.y};
        // Stops as soon as the button can be tapped, and gives up after eight drags without
        // failing. The Tap that follows reports a button still out of reach. The second after each
        // drag lets the list come to rest before the next look.
        for (int i = 0; i < 8 && !testing_support::TapReaches(o); ++i) {
            tap::Drag(low, top, 10);
            driver.RunFor(1.0, 0.05f);
        }
    }
    // The enum value doubles as the index into tabBtns, so the order of the enum and of the
    // buttons must agree. The second check proves that the page accepted the tab and not merely
    // that the button was tapped.
    void SubTab(Sub tab) {
        ASSERT_NO_FATAL_FAILURE(Tap(page->tabBtns[static_cast<size_t>(tab)]._gbj.Get()));
        ASSERT_EQ(page->pTabBtnType(), tab);
    }
    // Returns null when the panel is hidden or holds no message, so a caller can poll it and may
    // call Messages().back() on what it gets.
    UIPanel_MessageBox* Box() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->GetPanel(EUIPanelType::MessageBox));
        return box && ui->IsShowPanel(EUIPanelType::MessageBox) && !box->Messages().empty() ? box : nullptr;
    }
    // The box's text once every request is answered, answered with `confirm`.
    std::string TakeBox(bool confirm = true) {
        // A box alone is not enough: with a request or purchase still running, a later box could
        // replace the one expected. All three conditions must hold at the same moment.
        EXPECT_TRUE(RunUntil(
            [&] { return Box() && client->IsAllTaskDone() && !InAppManager::Instance()->IsPurchasing(); }));
        driver.RunFrames(2);
        UIPanel_MessageBox* box = Box();
        if (!box) return {};
        // Copied before the box is answered, because answering may remove the message. The second
        // that runs afterwards lets the box close and a following one appear, which the no-ads
        // test needs for its two boxes in a row.
        const std::string text = box->Messages().back()._msg;
        if (confirm)
            box->OnBtnConfirm(false);
        else
            box->OnBtnCancel(false);
        driver.RunFor(1.0);
        return text;
    }
    // A request as the client sends it, without the page's checks; the reply's status.
    int64_t Raw(const char* path, std::optional<WebClient::Json> fields = std::nullopt) {
        // Empty until the reply arrives, so a status of 0 from the server still ends the wait. If
        // no reply comes the result is 0 and the wait has already failed the test; the statuses
        // the tests expect are 1 or negative.
        std::optional<int64_t> status;
        client->AddRequest(
            path, std::move(fields),
            [&](const std::string& body) { status = ReplyReader::Parse(body, "raw").Status32(); }, false,
            false);
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
        return status.value_or(0);
    }
    // Wraps one value as an object, so "product_id" with "pension_2" is sent as {"product_id":
    // "pension_2"}. The template of the value is Json, which lets callers pass a number or a
    // string.
    int64_t Raw(const char* path, const char* field, WebClient::Json value) {
        WebClient::Json fields = WebClient::Json::object();
        fields[field] = std::move(value);
        return Raw(path, std::move(fields));
    }
    // A store notice for the product, signed as the store signs it; the server's status.
    int64_t Notify(const std::string& productId) {
        // The signature covers the exact text of the receipt, so this one string is both signed
        // and sent; dumping the object a second time for the form would risk a mismatch. Each call
        // takes a new transaction id, raw-1, raw-2 and so on, so repeated notices stand for
        // separate purchases.
        const std::string receipt = nlohmann::ordered_json{
            {"product_id", productId},
            {"transaction_id", "raw-" + std::to_string(++notices)},
            {"account_id", std::to_string(GameData::Instance().GetPlayerID())},
            {"purchased_at", 1}}.dump();
        const std::string key = BuildSettings::Text(svc::kReceiptKeySetting).value_or("");
        std::optional<std::string> body;
        engine::net::HttpRequest request;
        request.method = engine::net::HttpMethod::Post;
        request.url = server.BaseUrl() + std::string(svc::kStoreNotifyPath);
        request.form = {{"receipt", receipt}, {"signature", svc::SignReceipt(key, receipt)}};
        // This goes straight to the HTTP layer and past the client's queue, so a notice leaves no
        // entry in sent and the client does not learn of the purchase.
        engine::net::Http().Send(std::move(request),
                                 [&](const auto&, const engine::net::HttpResponse& res) { body = res.body; });
        EXPECT_TRUE(RunUntil([&] { return body.has_value(); }));
        // Parsing with exceptions turned off gives a discarded value for bad text, which is no
        // object, so an empty or broken body ends as status 0 instead of a throw.
        const auto reply = nlohmann::json::parse(body.value_or(""), nullptr, false);
        return reply.is_object() ? reply.value("status", int64_t{0}) : 0;
    }
    // The page reuses cards, so a hidden one can still carry the row it showed earlier; the check
    // for active cards skips those. After a rebuild the same card may show another row, so tests
    // look the card up again by its key.
    Card* CardOf(int32_t key) {
        for (const auto& card : page->_items_aos)
            if (card && card->gameObject()->activeSelf() && card->pTableInfo() &&
                card->pTableInfo()->_key == key)
                return card.Get();
        return nullptr;
    }
    // Starts at index 1, so the first element of the result stands for tabBtns[1]. The result
    // {true, true, true, false, false} means that tabs 1 to 3 are shown and tabs 4 and 5 are
    // hidden.
    std::vector<bool> ShownTabs() {
        std::vector<bool> shown;
        for (size_t i = 1; i < page->tabBtns.size(); ++i)
            shown.push_back(page->tabBtns[i]._gbj->activeSelf());
        return shown;
    }
    // Gives -1 when no back is shown. If several were active, the highest index would be returned.
    int ShownBack() {
        int shown = -1;
        for (size_t i = 0; i < page->_gbjTabBtnBacks.size(); ++i)
            if (page->_gbjTabBtnBacks[i]->activeSelf()) shown = static_cast<int>(i);
        return shown;
    }
    static std::string Text(int32_t key) { return TableManager::GetString(key); }
    // A product without a record counts as bought 0 times, so tests can compare the number without
    // first asking whether a record exists.
    int32_t Bought(const std::string& productId) {
        const PurchaseInfo* info = GameData::Instance().GetPurchaseInfo(productId);
        return info ? info->_buyCount : 0;
    }

    std::unique_ptr<engine::frame::ScopedSystem> recorder;
    // Holding the shared pointers keeps finished requests alive. Otherwise a new request could be
    // placed at a freed one's address and be taken for one already seen.
    std::vector<std::shared_ptr<WebClientRequest>> seen;
    // Grows over the whole test, logins included, so tests remember its size before an action and
    // compare only what came after.
    std::vector<std::string> sent;
    int notices = 0;
    UIManager* ui = nullptr;
    UIPanel_Shop* shop = nullptr;
    UICom_Shop_Pakage* page = nullptr;
};

// The same page is opened twice, first without a limited window and then with two. Without offers
// the last two tabs are hidden and the page starts on Coast; with them it starts on Promotion.
TEST_F(ShopPackage, TheOfferSubTabsShowOnlyWithOffersAndPickTheDefault) {
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(page->_textTitle->text(), Text(UICom_Shop_Pakage::kTextTitle));
    EXPECT_EQ(page->pTabBtnType(), Sub::Coast);
    EXPECT_EQ(ShownTabs(), (std::vector<bool>{true, true, true, false, false}));
    // The backs are counted from 0 and the shown tabs from 1, so the selected tab 3 goes with back
    // 2.
    EXPECT_EQ(ShownBack(), 2);
    EXPECT_TRUE(page->tabBtns[3]._gbjDeactivated->activeSelf()) << "the selected look";
    EXPECT_FALSE(page->tabBtns[1]._gbjDeactivated->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Close());

    // Both products get a window by the same action, yet their cards stand on different tabs: 6
    // under Promotion and 5 under Limited. The windows reach the page through the login that
    // follows.
    ASSERT_TRUE(Act("shop_limited", {{"product_id", "package_5_aos"}}));
    ASSERT_TRUE(Act("shop_limited", {{"product_id", "package_6_aos"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(page->pTabBtnType(), Sub::Promotion);
    EXPECT_EQ(ShownTabs(), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(ShownBack(), 4);
    EXPECT_NE(CardOf(6), nullptr);
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Limited));
    EXPECT_NE(CardOf(5), nullptr);
    EXPECT_EQ(CardOf(10), nullptr) << "a limited row without a window";
    EXPECT_EQ(CardOf(12), nullptr);

    // The cards read in ascending order, and a rebuild reuses them.
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Fixed));
    // The number of cards made so far, active or not. Going to another tab and back must find
    // enough of them to fill the list again, so the number may not grow.
    const size_t made = page->_items_aos.size();
    std::vector<int32_t> orders;
    engine::SceneObject* content = page->_rtItems->gameObject();
    // Walks the children of the content object, since their order is what the player reads;
    // _items_aos need not be in that order. Hidden children are left out because they may carry
    // rows of an earlier tab.
    for (size_t i = 0; i < content->childCount(); ++i)
        if (auto* card = content->GetChild(i)->GetComponent<Card>(); card && card->gameObject()->activeSelf())
            orders.push_back(card->pTableInfo()->_order);
    EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end()));
    EXPECT_GE(orders.size(), 8u) << "pensions, no-ads and the fixed packages";
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Convenience));
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Fixed));
    EXPECT_EQ(page->_items_aos.size(), made);
}

// Follows one claim through the client's totals, the server's totals after a new login, a second
// claim on the same day and a claim on the next.
TEST_F(ShopPackage, TheFreePackageAddsTwoHoursOfFiveBoostsOncePerServerDay) {
    ASSERT_NO_FATAL_FAILURE(Relogin());
    GameData& game = GameData::Instance();
    AbilityData& a = game.pAbilityData();
    // Both flags must be off to begin with, or finding them on after the claim would prove
    // nothing.
    ASSERT_FALSE(a.GetIsGameSpeedUp());
    ASSERT_FALSE(a.GetIsAutoGoldLvUp());
    // Reads the five remaining times in one fixed order, so the same index means the same boost in
    // before, after and server.
    auto boosts = [&a] {
        return std::vector<double>{a.GetAutoMergeRemainTime(), a.GetMakeSpeed2XRemainTime(),
                                   a.GetGameSpeedUpRemainTime(), a.GetAutoTresureGetRemainTime(),
                                   a.GetAutoGoldLvUpRemainTime()};
    };
    const std::vector<double> before = boosts();
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Convenience));
    Card* card = CardOf(1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->_textPrice->text(), Text(Card::kTextFree));
    EXPECT_EQ(card->_textRemainCount->text(), "1 left");
    EXPECT_FALSE(card->pProductInfo().has_value()) << "no store product";

    // Progress waiting to be counted: the claim goes after its flush.
    game.pSyncData().AddGold(1);
    const size_t already = sent.size();
    // The remaining time and this mark have to move together. If the grant raised the remaining
    // time alone, the distance between the two would change by 7200 seconds and could be counted
    // as time used.
    const double mergeSync = a.GetAutoMergeSyncTime();
    ASSERT_NO_FATAL_FAILURE(Tap(card->_gbjBtnPurchase.Get()));
    EXPECT_EQ(TakeBox(), Text(99102270)) << RoadBox() << testing::PrintToString(sent);
    EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(already), sent.end()),
              (std::vector<std::string>{"/sync_infos", "/buy_shop_free_pakage_1"}));
    const std::vector<double> after = boosts();
    // 7200 seconds are two hours. The 10 seconds of slack allow for boosts that run down while the
    // tap and the box take their time.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i] - before[i], 7200, 10) << i;
    EXPECT_NEAR(a.GetAutoMergeSyncTime() - mergeSync, 7200, 10) << "a grant is no time used";
    EXPECT_TRUE(a.GetIsGameSpeedUp());
    EXPECT_TRUE(a.GetIsAutoGoldLvUp());
    EXPECT_EQ(Bought("package_free_1"), 1);
    EXPECT_TRUE(card->_gbjSoldOutIcon->activeSelf());
    EXPECT_TRUE(card->_gbjSoldOutText->activeSelf());
    EXPECT_FALSE(card->_gbjBtnPurchase->activeSelf());

    ASSERT_NO_FATAL_FAILURE(Relogin());
    const std::vector<double> server = boosts();
    // The login has replaced the client's times with the server's. For a boost that stood at 0, a
    // value above 7080 and up to 7201 passes: it may have run down by less than 120 seconds, but a
    // second grant would be far outside.
    for (size_t i = 0; i < server.size(); ++i) {
        EXPECT_GT(server[i], before[i] + 7200 - 120) << i;
        EXPECT_LE(server[i], before[i] + 7200 + 1) << i;
    }
    // Sent past the card, whose button is hidden by now, so it is the server's own daily limit
    // that answers.
    EXPECT_EQ(Raw("/buy_shop_free_pakage_1"), -129001002) << "once a server day";
    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_NEAR(a.GetAutoMergeRemainTime(), server[0], 1) << "the refusal granted nothing";
    // 86400 seconds move the server on by one day, after which the same request is accepted.
    ASSERT_TRUE(Act("server_day", {{"advance", "86400"}}));
    EXPECT_EQ(Raw("/buy_shop_free_pakage_1"), 1);
}

TEST_F(ShopPackage, APensionAsksTheServerThenTheStoreAndIsRefusedWhileItRuns) {
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Fixed));
    Card* card = CardOf(19);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->_textPrice->text(), svc::Store::GetProduct("pension_2")->priceText);
    EXPECT_FALSE(card->_gbjRemainCount->activeSelf()) << "no limit";

    const size_t already = sent.size();
    ASSERT_NO_FATAL_FAILURE(Tap(card->_gbjBtnPurchase.Get()));
    EXPECT_EQ(TakeBox(), Text(InAppManager::kTextPurchased));
    // Only the first new request is compared: the question to the server has to come before
    // whatever the purchase sends afterwards.
    EXPECT_EQ(
        std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(already), sent.end()).front(),
        "/can_buy_cash_item");
    GameData& game = GameData::Instance();
    // 30 days of 86400 seconds make 2592000. The client's value is compared exactly here, while
    // the one read back after the login may have run for up to 60 seconds.
    EXPECT_DOUBLE_EQ(game.pPension_pakage19(), 2592000);

    card = CardOf(19);  // the page was rebuilt
    ASSERT_NE(card, nullptr);
    // The purchase above has left calls to the store in the record, so it is emptied; otherwise
    // the check that the store was not asked could not hold.
    svc::ClearCalls();
    const size_t before = sent.size();
    ASSERT_NO_FATAL_FAILURE(Tap(card->_gbjBtnPurchase.Get()));
    EXPECT_EQ(TakeBox(), Text(Card::kTextRefusedRunning));
    EXPECT_EQ(sent.size(), before) << "nothing is sent";
    EXPECT_TRUE(svc::CallsOf("store").empty());

    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_NEAR(game.pPension_pakage19(), 2592000, 60) << "the server's 30 days";
    // The same product is tried on both server roads without the card's check: the question before
    // a purchase and the notice after one. Both must refuse while the pension runs.
    EXPECT_EQ(Raw("/can_buy_cash_item", "product_id", "pension_2"), -129001005);
    EXPECT_NE(Notify("pension_2"), 1);
}

TEST_F(ShopPackage, TheCanBuyCheckRefusesWhatTheNoticeWouldRefuse) {
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // Five notices use up the limit of package 2 on the server, while the client's count stays as
    // it was. The card therefore lets the tap through and the refusal has to come from the server.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Notify("package_2_aos"), 1) << i;
    // The client has not reloaded: its card still offers the package.
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Convenience));
    Card* card = CardOf(2);
    ASSERT_NE(card, nullptr);
    svc::ClearCalls();
    ASSERT_NO_FATAL_FAILURE(Tap(card->_gbjBtnPurchase.Get()));
    EXPECT_EQ(RoadBox(), "ERROR CODE : -129001002");
    EXPECT_TRUE(svc::CallsOf("store").empty()) << "the store is not asked";
    EXPECT_EQ(Notify("package_2_aos"), -129001002);

    struct Case {
        const char* product;
        int64_t status;
    };
    // A free package gets the same status as an unknown product, since neither is sold through the
    // store. Package 5 is known but has no open window here, which has a status of its own.
    const Case cases[] = {{"package_free_1", -129001001},
                          {"no_such_product", -129001001},
                          {"package_5_aos", -129001004},
                          {"package_3_aos", 1},
                          {"gem_100_aos", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Raw("/can_buy_cash_item", "product_id", c.product), c.status) << c.product;
        // The notice must agree with the question in each row. In the accepted rows this is a real
        // purchase, so package 3 leaves the loop with a count of 1, and the four notices below
        // bring it to its limit of 5.
        EXPECT_EQ(Notify(c.product) == 1, c.status == 1) << c.product;
    }
    // Package 3 sells 5 a server day.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Notify("package_3_aos"), 1) << i;
    EXPECT_EQ(Raw("/can_buy_cash_item", "product_id", "package_3_aos"), -129001002);
    ASSERT_TRUE(Act("server_day", {{"advance", "86400"}}));
    EXPECT_EQ(Raw("/can_buy_cash_item", "product_id", "package_3_aos"), 1);
    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_EQ(Bought("package_3_aos"), 0) << "this day's purchases";
    // The day has changed, yet package 2 keeps its 5 purchases while package 3 is back at 0, so
    // the two limits are counted over different spans.
    EXPECT_EQ(Bought("package_2_aos"), 5);
}

TEST_F(ShopPackage, ALimitedOfferCountsDownThenRefusesWithoutTheStore) {
    ASSERT_NO_FATAL_FAILURE(Relogin());
    GameData& game = GameData::Instance();
    const ShopLimited window{"package_12_aos", 0, 2.0};
    // The window exists on the client alone and has 2 seconds left. It is set after the login,
    // which would load the server's windows, and before Open, because the Limited tab is hidden
    // without offers.
    game.pShopLimited() = {window};
    ASSERT_NO_FATAL_FAILURE(Open());
    // The shop may reload the windows from the server: the short one is put back.
    game.pShopLimited() = {window};
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Limited));
    Card* card = CardOf(12);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->_gbjRemainTime->activeSelf());
    EXPECT_TRUE(card->_gbjRepeat_Day->activeSelf());
    EXPECT_EQ(card->_textRepeat_Day->text(), "2 per day");
    EXPECT_EQ(card->_textDiscount->text(), "-30%");
    EXPECT_TRUE(RunUntil([&] {
        // Steps of 0.05 seconds give about 40 looks within the 2 seconds, so the amber text cannot
        // pass unseen between two checks. Comparing rfind from position 0 with 0 asks whether the
        // text starts with the colour tag.
        driver.RunFrames(1, 0.05f);
        return card->_textRemainTime->text().rfind("<color=#FFC000FF>", 0) == 0;
    }));
    EXPECT_NE(card->_textRemainTime->text().find(Text(99102374).substr(0, 4)), std::string::npos);
    EXPECT_TRUE(RunUntil([&] {
        driver.RunFrames(1, 0.05f);
        return card->_textRemainTime->text() == "<color=red>" + Text(Card::kTextClosed) + "</color>";
    }));
    EXPECT_EQ(card->pRemainTime_2(), 0);
    svc::ClearCalls();
    const size_t before = sent.size();
    ASSERT_NO_FATAL_FAILURE(Tap(card->_gbjBtnPurchase.Get()));
    // The button can still be tapped after the window has closed. The refusal comes from the card,
    // which is why neither a request nor a call to the store may follow.
    EXPECT_EQ(TakeBox(), Text(Card::kTextRefusedClosed));
    EXPECT_EQ(sent.size(), before);
    EXPECT_TRUE(svc::CallsOf("store").empty());
}

TEST_F(ShopPackage, NoAdsFollowsItsSwitchAsksFirstAndIsSoldOutOnceOwned) {
    // This id names a server value and has nothing to do with the content id 19 that SetUp
    // unlocks. The client sees the new value after the login below.
    ASSERT_TRUE(Act("server_value", {{"id", "19"}, {"value", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Fixed));
    EXPECT_EQ(CardOf(113), nullptr) << "hidden while the switch is off";
    ASSERT_NO_FATAL_FAILURE(Close());

    ASSERT_TRUE(Act("server_value", {{"id", "19"}, {"value", "1"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Fixed));
    Card* card = CardOf(113);
    ASSERT_NE(card, nullptr);
    svc::ClearCalls();
    const size_t before = sent.size();
    // The card can stand below the visible part of the list, where Tap would wait for it in vain.
    Reveal(card->_gbjBtnPurchase.Get());
    ASSERT_NO_FATAL_FAILURE(Tap(card->_gbjBtnPurchase.Get()));
    EXPECT_EQ(TakeBox(false), Text(Card::kTextAskNoAds));
    EXPECT_EQ(sent.size(), before) << "cancel does nothing";
    EXPECT_TRUE(svc::CallsOf("store").empty());

    ASSERT_NO_FATAL_FAILURE(Tap(card->_gbjBtnPurchase.Get()));
    // The first box is the card's question and the second the result of the purchase. No request
    // is open while the question waits for its answer, so TakeBox can return it before the
    // purchase starts.
    EXPECT_EQ(TakeBox(true), Text(Card::kTextAskNoAds));
    EXPECT_EQ(TakeBox(), Text(InAppManager::kTextNoAds));
    EXPECT_TRUE(GameData::Instance().GetIsNoads());
    card = CardOf(113);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->_gbjSoldOutIcon->activeSelf());
    EXPECT_TRUE(card->_gbjSoldOutText->activeSelf());
    svc::ClearCalls();
    const size_t owned = sent.size();
    Reveal(card->_gbjBtnPurchase.Get());
    // Unlike the free package, an owned no-ads card keeps its button active under the sold-out
    // marks; Tap would fail on a hidden one. The tap is answered with a refusal on the client.
    ASSERT_NO_FATAL_FAILURE(Tap(card->_gbjBtnPurchase.Get()));
    EXPECT_EQ(TakeBox(), Text(Card::kTextRefusedRunning));
    EXPECT_EQ(sent.size(), owned);
    EXPECT_TRUE(svc::CallsOf("store").empty());
    EXPECT_EQ(Raw("/can_buy_cash_item", "product_id", "bm_noads"), -129001006);
}

TEST_F(ShopPackage, RawFunctionalLevelRequestsAreBoundedByLevelAccountAndGems) {
    ASSERT_TRUE(Act("set_currency", {{"currency", "gem"}, {"value", "1000"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    GameData& game = GameData::Instance();
    const int32_t accountLevel = game.GetAccountLevel();
    ASSERT_GE(accountLevel, 1);
    EXPECT_EQ(Raw("/add_level_functionality", "table_id", 1), 1) << "level 1 for 100 gems";
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // 1000 gems less the price of 100 leave 900. The login comes first so that this is the
    // server's balance.
    EXPECT_EQ(game.GetGem(), 900);
    EXPECT_EQ(game.pAbilityData().GetShopItemLevel(1), 1);

    struct Case {
        const char* what;
        int32_t level;  // set before the request
        int64_t gems;
        int64_t status;
    };
    // Each row fails for one reason. The million gems in the first two rules out the price; in the
    // second the next level would be one above the account's; in the third level 1 costs 100 and
    // 99 gems are one short.
    const Case cases[] = {{"at the top level", 50, 1000000, -128001003},
                          {"above the account level", accountLevel, 1000000, -128001002},
                          {"too few gems", 0, 99, -128001004}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Act("set_shop_level", {{"key", "1"}, {"level", std::to_string(c.level)}}));
        ASSERT_TRUE(Act("set_currency", {{"currency", "gem"}, {"value", std::to_string(c.gems)}}));
        EXPECT_EQ(Raw("/add_level_functionality", "table_id", 1), c.status) << c.what;
        // Reads level and gems back from the server, to show that a refused request neither took
        // gems nor raised the level.
        ASSERT_NO_FATAL_FAILURE(Relogin());
        EXPECT_EQ(game.GetGem(), c.gems) << c.what;
        EXPECT_EQ(game.pAbilityData().GetShopItemLevel(1), c.level) << c.what;
    }
    // An unknown table id and a missing one are told apart: the first has a status of this
    // request's own, the second gets -2.
    EXPECT_EQ(Raw("/add_level_functionality", "table_id", 999), -128001001);
    EXPECT_EQ(Raw("/add_level_functionality", WebClient::Json(WebClient::Json::object())), -2);
}

TEST_F(ShopPackage, APurchaseWhileThePageIsHiddenRebuildsOnlyWhenItShows) {
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Convenience));
    Card* card = CardOf(1);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->_gbjBtnPurchase->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Tap(shop->_gbjTabBtns[2].Get()));  // the asset page
    ASSERT_FALSE(page->gameObject()->activeInHierarchy());
    // The record is put into the client's data by hand and the message sent by hand, so the test
    // controls when the page hears of a purchase. The server knows nothing of it.
    GameData::Instance().pPurchaseInfos().push_back(PurchaseInfo{"package_free_1", 1});
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnCompletePurchase());
    // Two frames give a delayed rebuild the chance to happen, so the unchanged button below is a
    // real result.
    driver.RunFrames(2);
    EXPECT_TRUE(card->_gbjBtnPurchase->activeSelf()) << "not rebuilt while hidden";
    ASSERT_NO_FATAL_FAILURE(Tap(shop->_gbjTabBtns[1].Get()));
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Convenience));
    card = CardOf(1);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->_gbjBtnPurchase->activeSelf());
    EXPECT_TRUE(card->_gbjSoldOutText->activeSelf());
    // Shown, a completed purchase rebuilds at once.
    GameData::Instance().pPurchaseInfos().clear();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnCompletePurchase());
    // No frame runs between the message and this check, so the rebuild has to happen inside the
    // broadcast.
    EXPECT_TRUE(CardOf(1)->_gbjBtnPurchase->activeSelf());
}

}  // namespace
