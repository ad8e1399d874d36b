// The shop's asset page against the devserver, through its buttons: the gem products of the
// store with their limits and overrides, the goods paid with gems and their waits, the
// obsidian packs with the account-level bonus, and what both sides keep after a restart.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BigIntegerUtils.h"
#include "core/BuildSettings.h"
#include "engine/base/Format.h"
#include "engine/frame/Frame.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/EventRoad.h"
#include "fixtures/MessageCount.h"
#include "fixtures/Screens.h"
#include "fixtures/TapReach.h"
#include "fixtures/Toast.h"
#include "net/ReplyReader.h"
#include "shop/InAppManager.h"
#include "shop/ShopAssetGoods.h"
#include "shop/UIPanel_Shop.h"
#include "shop/UIPanel_Shop_PakageDetail.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UICom_ItemTaken_Slot.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"

namespace {

namespace svc = engine::services;
namespace tap = engine::ui::test;
using Sub = UICom_Shop_Asset::ETabBtnType;

constexpr int32_t kTextTitle = 99102269;
constexpr int32_t kTextNotEnoughGems = 99101463;
// Weapon keys counted with CountOnBoard: one crate is expected to add ten of the first and one of
// the second.
constexpr int32_t kNormal10 = 102010, kNormal10Shine = 102011;

// Each test prepares the server with Act or Control, logs in again so that the client reads that
// state, and opens the page with OpenAsset, which sets shop and page. Purchases then go through
// Tap and SubTab, while Raw goes past the page's own checks. A last Relogin compares the client's
// numbers with what the server kept. Helpers that use ASSERT leave just themselves on failure, so
// callers wrap them in ASSERT_NO_FATAL_FAILURE to stop the test as well.
class ShopAsset : public testing_support::EventRoadTest {
protected:
    // The screens stand before the login. A failure in any of the asserted steps returns before
    // slowTick is made, so it stays null, which TearDown's reset accepts.
    void SetUp() override {
        EventRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        svc::Store::SetReceiptKey(BuildSettings::Text(svc::kReceiptKeySetting).value_or(""));
        InAppManager::FillCatalogue();
        ASSERT_TRUE(Control({{"action", "channel_config"}, {"key", "use_inapp"}, {"value", "TRUE"}}));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(Act("contents_lock", {{"content_id", "19"}, {"lock", "0"}, {"taken", "1"}}));
        // The game scene's quarter-second tick, which counts the purchase waits down.
        slowTick = std::make_unique<engine::frame::ScopedSystem>(
            "asset.slow", engine::frame::Phase::SlowUpdate, [] { GameData::Instance().Tick_Slow(); });
    }
    // The tick goes first, so that its callback no longer runs on GameData while the base fixture
    // takes its own parts down.
    void TearDown() override {
        slowTick.reset();
        EventRoadTest::TearDown();
    }
    // Sets the gems on the server. The tests call Relogin afterwards, and only then compare or
    // spend the client's amount.
    void Gems(int64_t gems) {
        ASSERT_TRUE(Act("set_currency", {{"currency", "gem"}, {"value", std::to_string(gems)}}));
    }
    // The shop from the menu bar, on its asset tab.
    void OpenAsset() {
        // The cast gives null both for a missing panel and for one of another class, so the one
        // assertion below covers both.
        auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->ShowPanel(EUIPanelType::MenuController));
        ASSERT_NE(menu, nullptr);
        driver.RunFor(0.5, 0.05f);
        ASSERT_NO_FATAL_FAILURE(Tap(menu->_gbjBtn_Shop.Get()));
        shop = UIPanel_Shop::Shown();
        ASSERT_NE(shop, nullptr);
        ASSERT_NO_FATAL_FAILURE(Tap(shop->_gbjTabBtns[2].Get()));
        page = shop->GetShopItem<UICom_Shop_Asset>();
        ASSERT_NE(page, nullptr);
        // Opening the page may send requests of its own. Waiting for them here keeps their replies
        // from mixing with what a test does next.
        ASSERT_TRUE(RunUntil([&] { return client->IsAllTaskDone(); }));
    }
    // Taps as a player could: the object must be active in the hierarchy and be the one a tap at
    // its place reaches. The 0.3 seconds afterwards, in steps of 0.05, let the screen react before
    // the caller looks at it.
    void Tap(engine::SceneObject* o) {
        ASSERT_TRUE(o && o->activeInHierarchy()) << (o ? o->name() : "none");
        // A panel that comes and goes by itself (the wait cover) may stand over it for a moment.
        const bool reachable = RunUntil([&] { return testing_support::TapReaches(o); });
        // Looked up before the assertion so that a failure names the object in the way. It may be
        // null, which the message turns into "nothing".
        engine::SceneObject* over = testing_support::TopmostAt(o);
        ASSERT_TRUE(reachable) << o->name() << " is covered by " << (over ? over->name() : "nothing");
        tap::Tap(o);
        driver.RunFor(0.3, 0.05f);
    }
    // Tab values count from 1 and the button arrays from 0: Item has its button at index 1. A
    // value of 0 would wrap round to a huge index, so pass a real tab.
    void SubTab(Sub tab) {
        ASSERT_NO_FATAL_FAILURE(Tap(page->_gbjTabBtns[static_cast<size_t>(tab) - 1].Get()));
        // A sub-tab takes its selected look once its content is there (the Item one after its load).
        const size_t i = static_cast<size_t>(tab) - 1;
        // Three things must hold: no request is open, the page has switched, and the tab shows its
        // selected look. The draw tab is let off the last one because it marks no button, and
        // waiting for that would run into the time limit.
        ASSERT_TRUE(RunUntil([&] {
            return client->IsAllTaskDone() && page->pTabBtnType() == tab &&
                   (tab == Sub::Gacha || page->_gbjTabBtns_Disabled[i]->activeSelf());
        }));
        driver.RunFrames(2);
    }
    // The lower item lines are below the list's view: the player drags the list up by three lines.
    void RevealLowerItemLines() {
        const engine::Vec2 top = tap::ScreenPointOf(LineOf(page->_items_Item, 1)->pGbj());
        const engine::Vec2 low = tap::ScreenPointOf(LineOf(page->_items_Item, 4)->pGbj());
        tap::Drag(low, top, 10);
        // The list gets 1.5 seconds to come to rest, as Tap aims at the place where a line is at
        // that moment.
        driver.RunFor(1.5, 0.05f);
    }
    // The received popup once the request it follows is answered.
    UIPanel_ItemTaken* AwaitTaken() {
        // EXPECT is used because ASSERT cannot leave a function that returns a value. After a
        // timeout the result may be null, so callers assert on it before reading the popup.
        EXPECT_TRUE(
            RunUntil([&] { return client->IsAllTaskDone() && ui->IsShowPanel(EUIPanelType::ItemTaken); }));
        driver.RunFrames(2);
        return dynamic_cast<UIPanel_ItemTaken*>(ui->FindPanel(EUIPanelType::ItemTaken));
    }
    // Gives the count texts of the active slots in slot order. Inactive slots are skipped, so the
    // size of the result is the number of rewards shown.
    std::vector<std::string> SlotCounts(UIPanel_ItemTaken* popup) {
        std::vector<std::string> counts;
        for (const auto& slot : popup->_slots)
            if (slot && slot->gameObject()->activeSelf()) counts.push_back(slot->_textCount->text());
        return counts;
    }
    void CloseTaken() {
        ui->HidePanel(EUIPanelType::ItemTaken, true);
        driver.RunFrames(2);
    }
    // Reads the newest message and confirms it, so a second call does not meet the same message
    // again. The result is empty when no box is shown, which makes a comparison with an expected
    // text fail rather than crash.
    std::string TakeBox() {
        driver.RunFrames(2);
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->GetPanel(EUIPanelType::MessageBox));
        // The panel object can exist while it is hidden, so its presence alone does not prove that
        // a message is on the screen.
        if (!box || !ui->IsShowPanel(EUIPanelType::MessageBox) || box->Messages().empty()) return {};
        // Copied before the confirmation, which may drop the message from the box's list.
        const std::string text = box->Messages().back()._msg;
        box->OnBtnConfirm(false);
        driver.RunFor(1.0);
        return text;
    }
    // A request sent as the client sends it, without the page's checks; the reply's status.
    int64_t Raw(const char* path, WebClient::Json fields) {
        // The callback writes into this local, so the function has to wait for the reply before it
        // returns.
        std::optional<int64_t> status;
        client->AddRequest(
            path, std::move(fields),
            [&](const std::string& body) { status = ReplyReader::Parse(body, "raw").Status32(); }, false,
            false);
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
        // No reply gives 0. The refusal checks expect a value below 0, so a lost answer is not
        // mistaken for a refusal.
        return status.value_or(0);
    }
    // Works for any line class whose table row has a _key. Empty references are skipped, and null
    // comes back when no line has that key.
    template <class Line>
    Line* LineOf(const std::vector<engine::Ref<Line>>& lines, int32_t key) {
        for (const auto& line : lines)
            if (line && line->pTableInfo()->_key == key) return line.Get();
        return nullptr;
    }
    // Finds hidden lines too, unlike ShownGemProducts. Null means that the page made no line for
    // the product at all.
    UICom_Shop_Asset_Item_Gem_AOS* GemLine(const std::string& productId) {
        for (const auto& line : page->_items_Gem_aos)
            if (line && line->pTableInfo()->_product_id == productId) return line.Get();
        return nullptr;
    }
    // Keeps the order of the lines, so comparing the result with a list checks their order as well
    // as which ones are visible.
    std::vector<std::string> ShownGemProducts() {
        std::vector<std::string> shown;
        for (const auto& line : page->_items_Gem_aos)
            if (line && line->pGbj()->activeSelf()) shown.push_back(line->pTableInfo()->_product_id);
        return shown;
    }
    // Counts in the client's weapon data. It says something about the server only after a Relogin
    // and a fresh GetWeapons.
    static int CountOnBoard(int32_t key) {
        int n = 0;
        for (const auto& w : GameData::Instance().pWeaponData().pWeapons())
            if (w && w->GetKey() == key) ++n;
        return n;
    }
    // The shop's currency events logged so far: "spend Gem 300", "earn WeaponStone_2 10".
    static std::vector<std::string> ShopCurrencyEvents() {
        std::vector<std::string> events;
        // Parameters are gathered first and the source is judged after the loop, so their order
        // within the event does not matter. std::get wants the exact type: the names must be
        // logged as strings and the amount as int64_t.
        for (const auto& e : svc::Analytics::Events()) {
            if (e.name != "spend_virtual_currency" && e.name != "earn_virtual_currency") continue;
            std::string currency, source;
            int64_t value = 0;
            for (const auto& p : e.params) {
                if (p.name == "virtual_currency_name") currency = std::get<std::string>(p.value);
                if (p.name == "source") source = std::get<std::string>(p.value);
                if (p.name == "value") value = std::get<int64_t>(p.value);
            }
            if (source == "shop")
                events.push_back(e.name.substr(0, e.name.find('_')) + " " + currency + " " +
                                 std::to_string(value));
        }
        return events;
    }
    static std::string Text(int32_t key) { return TableManager::GetString(key); }
    static std::string Asset(int64_t amount) { return BigIntegerUtils::ConvertToUserAssetString(amount); }

    // Held by pointer so that it can start at the end of SetUp and stop at the start of TearDown.
    std::unique_ptr<engine::frame::ScopedSystem> slowTick;
    UIManager* ui = nullptr;
    // Both stay null until OpenAsset has run, and the helpers that use page do not check it.
    UIPanel_Shop* shop = nullptr;
    UICom_Shop_Asset* page = nullptr;
};

TEST_F(ShopAsset, GemLinesFollowTheStoreCatalogueTheBuyLimitAndTheOverride) {
    // Taken out before the page is opened, because the lines are made from the products the store
    // knows at that time.
    svc::Store::RemoveProduct("gem_2500_aos");
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(OpenAsset());
    EXPECT_EQ(page->pTabBtnType(), Sub::Gem);
    EXPECT_TRUE(page->_gbjItems_Gem->activeSelf());
    EXPECT_EQ(page->_textTitle->text(), Text(UICom_Shop_Asset::kTextTitle));
    EXPECT_EQ(page->_items_Gem_aos.size(), 5u) << "six products, one the store does not know";
    EXPECT_EQ(GemLine("gem_2500_aos"), nullptr);
    // Five lines exist but four show: the hidden one is gem_14000_aos, which comes up further down
    // once gem_6500_aos has been bought.
    EXPECT_EQ(ShownGemProducts(),
              (std::vector<std::string>{"gem_100_aos", "gem_550_aos", "gem_1200_aos", "gem_6500_aos"}))
        << "the override's product is not bought yet";
    UICom_Shop_Asset_Item_Gem_AOS* hundred = GemLine("gem_100_aos");
    ASSERT_NE(hundred, nullptr);
    EXPECT_EQ(hundred->_textPrice->text(), svc::Store::GetProduct("gem_100_aos")->priceText);
    EXPECT_EQ(hundred->_textDesc->text(), Text(hundred->pTableInfo()->_desc));

    // Listens from before the first purchase, so the count must equal the number of purchases: a
    // message sent twice or not at all shows at once.
    testing_support::MessageCount completed(ObserverSystem::EType::OnCompletePurchase);
    InAppManager* manager = InAppManager::Instance();
    // The purchase runs on after the tap, so the manager is awaited before the box is read.
    // TakeBox also confirms the message, which clears the way for the next tap.
    auto buy = [&](UICom_Shop_Asset_Item_Gem_AOS* line) {
        ASSERT_NO_FATAL_FAILURE(Tap(line->_gbjBtnPurchase.Get()));
        ASSERT_TRUE(RunUntil([&] { return !manager->IsPurchasing(); }));
        driver.RunFrames(2);
        EXPECT_EQ(TakeBox(), Text(InAppManager::kTextPurchased));
    };
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(buy(hundred));
        EXPECT_EQ(completed.heard, i);
        // The limit is three: the line stays after the first and second purchase and goes away
        // with the third.
        EXPECT_EQ(hundred->pGbj()->activeSelf(), i < 3) << "bought " << i << " of 3";
    }
    ASSERT_NO_FATAL_FAILURE(buy(GemLine("gem_6500_aos")));
    // gem_100_aos is missing because its limit was used up in the loop, and gem_14000_aos has
    // joined after the purchase of gem_6500_aos.
    EXPECT_EQ(ShownGemProducts(),
              (std::vector<std::string>{"gem_550_aos", "gem_1200_aos", "gem_6500_aos", "gem_14000_aos"}));

    // The draw sub-tab marks nothing and leaves the section shown.
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Gacha));
    EXPECT_TRUE(page->_gbjItems_Gem->activeSelf());
    for (size_t i = 0; i < UICom_Shop_Asset::kTabs; ++i)
        EXPECT_FALSE(page->_gbjTabBtns_Disabled[i]->activeSelf());
    for (const auto& header : page->_gbjAssets) EXPECT_FALSE(header->activeSelf());
}

TEST_F(ShopAsset, GemHelpShowsTheProductInTheDetailPopup) {
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NE(GameData::Instance().GetEvent(EEventType::Payment), nullptr) << "the server runs one";
    ASSERT_NO_FATAL_FAILURE(OpenAsset());
    ASSERT_NO_FATAL_FAILURE(Tap(GemLine("gem_550_aos")->_gbjHelpBtn.Get()));
    auto* detail = dynamic_cast<UIPanel_Shop_PakageDetail*>(ui->FindPanel(EUIPanelType::Shop_PakageDetail));
    ASSERT_TRUE(detail && ui->IsShowPanel(EUIPanelType::Shop_PakageDetail));
    // A payment event is running, yet the popup is expected to list a single item.
    EXPECT_EQ(detail->ShownItems().size(), 1u);
}

TEST_F(ShopAsset, TheWeaponStoneTwoWaitsAfterItsPurchaseOnBothSides) {
    ASSERT_NO_FATAL_FAILURE(Gems(5000));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(OpenAsset());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Item));
    ASSERT_EQ(page->_items_Item.size(), 8u);
    // Of all the currency headers, the Item sub-tab shows those at 0, 4 and 5; the index is
    // printed when one differs.
    for (size_t h = 0; h < UICom_Shop_Asset::kHeaders; ++h)
        EXPECT_EQ(page->_gbjAssets[h]->activeSelf(), h == 0 || h == 4 || h == 5) << h;
    UICom_Shop_Asset_Item_Item* line = LineOf(page->_items_Item, 6);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->_gbjRepeat_Week->activeSelf());
    EXPECT_FALSE(LineOf(page->_items_Item, 2)->_gbjRepeat_Week->activeSelf());
    GameData& game = GameData::Instance();
    const int64_t gems = game.GetGem(), stones = game.GetWeaponStone_2();
    const auto& row = *line->pTableInfo();

    // The log must be empty here, since the check after the purchase compares the whole list and
    // not just its end.
    ASSERT_TRUE(ShopCurrencyEvents().empty());
    RevealLowerItemLines();
    ASSERT_NO_FATAL_FAILURE(Tap(line->_gbjBtnPurchase_Gem.Get()));
    UIPanel_ItemTaken* popup = AwaitTaken();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_textTitle->text(), Text(kTextTitle));
    EXPECT_EQ(ShopCurrencyEvents(),
              (std::vector<std::string>{"spend Gem " + std::to_string(row._price),
                                        "earn WeaponStone_2 " + std::to_string(row._count)}));
    EXPECT_EQ(SlotCounts(popup).size(), 1u);
    EXPECT_EQ(game.GetGem(), gems - row._price);
    EXPECT_EQ(game.GetWeaponStone_2(), stones + row._count);
    const double wait = static_cast<double>(_101_global_value::Value1(1011110));
    // Pins the table's wait to an hour, because the margins and the running times below are chosen
    // for it.
    ASSERT_EQ(wait, 3600);
    // Five seconds of slack cover the time that passes between the purchase and this check.
    EXPECT_GT(line->pRemainTime(), wait - 5);
    EXPECT_FALSE(line->_gbjBtnPurchase_Gem->activeSelf());
    EXPECT_TRUE(line->_gbjBtnPurchase_Free->activeSelf());
    EXPECT_FALSE(line->_textFree->text().empty());
    CloseTaken();

    const double before = line->pRemainTime();
    // The slow tick lowers the wait in steps and the clock moves by half a second a frame, so one
    // second of difference is allowed.
    driver.RunFor(10, 0.5f);
    EXPECT_NEAR(before - line->pRemainTime(), 10, 1) << "the line counts down";

    // Goes past the hidden button straight to the server, which has to hold the wait by itself.
    EXPECT_LT(Raw("/buy_shop_asset_item", {{"shop_item_data_key", 6}}), 0) << "still waiting";

    // Runs the client through the whole hour in frames of one second. The server's clock does not
    // follow.
    driver.RunFor(wait, 1.0f);
    EXPECT_TRUE(line->_gbjBtnPurchase_Gem->activeSelf()) << "back without reopening the page";
    EXPECT_FALSE(line->_gbjBtnPurchase_Free->activeSelf());

    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_EQ(game.GetGem(), gems - row._price) << "the refused buy took nothing";
    EXPECT_EQ(game.GetWeaponStone_2(), stones + row._count);
    ASSERT_TRUE(Ask([&](auto cb) { shop_asset::GetShopAssetItem(*client, cb); }));
    ASSERT_NE(game._shopAssetItemInfo, nullptr);
    // The client has lived through more than 3600 seconds, yet the server must still report over
    // 3540. This shows that the value comes from the server and not from the client's countdown.
    EXPECT_GT(game._shopAssetItemInfo->_remainTime_weaponStone_2, wait - 60) << "the server's clock";
    EXPECT_EQ(game._shopAssetItemInfo->_remainTime_soulStone_6, 0);
    EXPECT_EQ(game._shopAssetItemInfo->_remainTime_infinityMarble, 0);
}

TEST_F(ShopAsset, EachCurrencyGoodAddsItsCountOnBothSides) {
    ASSERT_NO_FATAL_FAILURE(Gems(5000));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(OpenAsset());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Item));
    GameData& game = GameData::Instance();
    // Pairs a good's row key with the getter of the currency it adds, so one loop can check them
    // all. Keys 5 and 6 are left to tests of their own.
    struct Case {
        int32_t key;
        int64_t (GameData::*held)() const;
    };
    const Case cases[] = {{1, &GameData::GetObsidian},
                          {2, &GameData::GetWeaponStone_1},
                          {3, &GameData::GetRelicStone},
                          {7, &GameData::GetSoulStone_6Grade},
                          {8, &GameData::GetInfinityMarble}};
    std::vector<int64_t> expected;
    int64_t gems = game.GetGem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        UICom_Shop_Asset_Item_Item* line = LineOf(page->_items_Item, c.key);
        ASSERT_NE(line, nullptr);
        const int64_t before = (game.*c.held)();
        // Lines with keys above 5 start below the visible part of the list, where Tap would find
        // them out of reach.
        if (c.key > 5) RevealLowerItemLines();
        ASSERT_NO_FATAL_FAILURE(Tap(line->_gbjBtnPurchase_Gem.Get()));
        UIPanel_ItemTaken* popup = AwaitTaken();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(SlotCounts(popup).size(), 1u);
        EXPECT_EQ((game.*c.held)(), before + line->pTableInfo()->_count);
        gems -= line->pTableInfo()->_price;
        // Keeps the client's amount after each purchase, in the order of the cases, to be compared
        // with the server's after the Relogin.
        expected.push_back((game.*c.held)());
        CloseTaken();
    }
    EXPECT_EQ(game.GetGem(), gems);
    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_EQ(game.GetGem(), gems);
    // A range over the cases: the sanitizer build misreads an index into an array of
    // member pointers.
    auto want = expected.begin();
    for (const Case& c : cases) EXPECT_EQ((game.*c.held)(), *want++) << c.key;
    ASSERT_TRUE(Ask([&](auto cb) { shop_asset::GetShopAssetItem(*client, cb); }));
    EXPECT_GT(game._shopAssetItemInfo->_remainTime_soulStone_6, 0) << "both waits run on the server";
    EXPECT_GT(game._shopAssetItemInfo->_remainTime_infinityMarble, 0);
    // Stays at 0 because this test did not buy the good with key 6, which starts that wait.
    EXPECT_EQ(game._shopAssetItemInfo->_remainTime_weaponStone_2, 0);
}

TEST_F(ShopAsset, TheWeaponCrateMakesElevenWeaponsThatTheServerBoardKeeps) {
    ASSERT_TRUE(Act("clear_weapons"));
    ASSERT_NO_FATAL_FAILURE(Gems(5000));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(OpenAsset());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Item));
    // Taken before the purchase, so the checks look at the increase and hold even if the board
    // already has such weapons.
    const int tens = CountOnBoard(kNormal10), shines = CountOnBoard(kNormal10Shine);
    ASSERT_NO_FATAL_FAILURE(Tap(LineOf(page->_items_Item, 5)->_gbjBtnPurchase_Gem.Get()));
    UIPanel_ItemTaken* popup = AwaitTaken();
    ASSERT_NE(popup, nullptr);
    // Equal weapons share a slot, so eleven weapons make two slots.
    EXPECT_EQ(SlotCounts(popup).size(), 2u) << "ten, then the shining one";
    EXPECT_EQ(ShopCurrencyEvents(),
              std::vector<std::string>{"spend Gem " +
                                       std::to_string(LineOf(page->_items_Item, 5)->pTableInfo()->_price)})
        << "weapons are not a currency";
    EXPECT_EQ(CountOnBoard(kNormal10), tens + 10);
    EXPECT_EQ(CountOnBoard(kNormal10Shine), shines + 1);
    CloseTaken();

    std::optional<int32_t> synced;
    // The sync must be answered before the Relogin, so that the state read back afterwards is the
    // one the server has stored.
    client->SyncInfos([&](int32_t r) { synced = r; }, false);
    ASSERT_TRUE(RunUntil([&] { return synced.has_value(); }));
    ASSERT_EQ(*synced, 1);
    const int64_t gems = GameData::Instance().GetGem();
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // The weapons come with a request of their own, so the counts below wait for its reply.
    ASSERT_TRUE(Ask([&](auto cb) { client->GetWeapons(cb); }));
    EXPECT_EQ(CountOnBoard(kNormal10), tens + 10);
    EXPECT_EQ(CountOnBoard(kNormal10Shine), shines + 1);
    EXPECT_EQ(GameData::Instance().GetGem(), gems);
}

TEST_F(ShopAsset, TooFewGemsSendNothingAndTheServerRefusesARawBuy) {
    ASSERT_NO_FATAL_FAILURE(Gems(50));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    GameData& game = GameData::Instance();
    const int64_t obsidian = game.GetObsidian();
    ASSERT_NO_FATAL_FAILURE(OpenAsset());
    struct Case {
        Sub tab;
        // A function and not a pointer, because the button can be looked up only once SubTab has
        // loaded the lines. Before that LineOf may give null, and the table of cases would already
        // crash while being built.
        std::function<engine::SceneObject*()> button;
    };
    const Case cases[] = {
        {Sub::Item, [&] { return LineOf(page->_items_Item, 1)->_gbjBtnPurchase_Gem.Get(); }},
        {Sub::Obsidian, [&] { return LineOf(page->_items_Obsidian, 1)->_gbjBtnPurchase.Get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        ASSERT_NO_FATAL_FAILURE(SubTab(c.tab));
        ASSERT_NO_FATAL_FAILURE(Tap(c.button()));
        EXPECT_EQ(testing_support::MiddleToast(), Text(kTextNotEnoughGems));
        EXPECT_TRUE(client->IsAllTaskDone());
        EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::ItemTaken));
        EXPECT_TRUE(roadUI.BoxTexts().empty()) << "no request was refused either";
    }
    // The same purchases without the page's check for gems: the server has to refuse them on its
    // own.
    EXPECT_LT(Raw("/buy_shop_asset_item", {{"shop_item_data_key", 1}}), 0);
    EXPECT_LT(Raw("/buy_shop_obsidian", {{"shop_obsidian_data_key", 1}}), 0);
    EXPECT_LT(Raw("/buy_shop_asset_item", {{"shop_item_data_key", 99}}), 0) << "no such row";
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // Read back after a new login, so the 50 gems and the old obsidian are the server's numbers.
    EXPECT_EQ(game.GetGem(), 50);
    EXPECT_EQ(game.GetObsidian(), obsidian);
}

TEST_F(ShopAsset, ObsidianPacksAddTheLevelBonusOnBothSides) {
    const int64_t perLevel = _101_global_value::Value1(101076);
    ASSERT_GT(perLevel, 0);
    // The account level is one more than the full steps of perLevel in the best stage: 19 steps
    // give level 20, which the assertion below confirms.
    const std::string best = std::to_string(19 * perLevel);
    ASSERT_TRUE(Act("set_stage", {{"cur", best}, {"best", best}}));
    ASSERT_NO_FATAL_FAILURE(Gems(5000));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    GameData& game = GameData::Instance();
    ASSERT_EQ(game.GetAccountLevel(), 20);
    ASSERT_NO_FATAL_FAILURE(OpenAsset());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Obsidian));
    EXPECT_EQ(page->_textObsidianDesc->text(),
              *engine::text::Format(Text(UICom_Shop_Asset::kTextObsidianDesc), 50, 50))
        << "the cap of 50 % at level 50";
    UICom_Shop_Asset_Item_Obsidian* line = LineOf(page->_items_Obsidian, 1);
    ASSERT_NE(line, nullptr);
    // The amounts expected below are worked out from these two numbers, so a changed table stops
    // here with a clear reason.
    ASSERT_EQ(line->pTableInfo()->_count, 1000);
    ASSERT_EQ(line->pTableInfo()->_bonus, 150);
    const std::string format = Text(line->pTableInfo()->_desc);
    // Level 20 adds 20 %: 1000 becomes 1200 and the bonus of 150 becomes 180.
    EXPECT_EQ(line->_textDesc->text(), *engine::text::Format(format, Asset(1200), Asset(180)));

    const int64_t gems = game.GetGem(), obsidian = game.GetObsidian();
    ASSERT_NO_FATAL_FAILURE(Tap(line->_gbjBtnPurchase.Get()));
    UIPanel_ItemTaken* popup = AwaitTaken();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(SlotCounts(popup).size(), 1u);
    // 1200 and 180 arrive together as 1380.
    EXPECT_EQ(game.GetObsidian(), obsidian + 1380);
    EXPECT_EQ(game.GetGem(), gems - line->pTableInfo()->_price);
    EXPECT_EQ(ShopCurrencyEvents(),
              (std::vector<std::string>{"spend Gem " + std::to_string(line->pTableInfo()->_price),
                                        "earn Obsidian 1000"}))
        << "the row's base amount is reported";
    CloseTaken();

    // A level up while the sub-tab is open: 21 % of 1000 and of 150.
    game.SetStageBest(static_cast<int32_t>(20 * perLevel));
    game.RefreshAccountLevel();
    // One frame is enough for the open line to take up the new level; the page is not opened
    // again.
    driver.RunFrame();
    EXPECT_EQ(line->_textDesc->text(), *engine::text::Format(format, Asset(1210), Asset(181)));

    ASSERT_NO_FATAL_FAILURE(Relogin());
    // The server must have worked out the same 1380 as the client did at level 20.
    EXPECT_EQ(game.GetObsidian(), obsidian + 1380);
    EXPECT_EQ(game.GetGem(), gems - line->pTableInfo()->_price);
}

TEST_F(ShopAsset, WithoutABonusPerLevelTheExplanationNamesTheCapAlone) {
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // Points at the live table row, which other code and later tests read too, so the old value
    // has to be put back.
    auto* perLevel = _101_global_value::GetItem(1011014);
    ASSERT_NE(perLevel, nullptr);
    const int64_t kept = perLevel->_value1;
    perLevel->_value1 = 0;  // would divide the levels to the cap by zero
    // Called without the usual wrapper on purpose: a fatal failure would leave the test here with
    // the row still at zero. The value is restored first, and the failure is looked at after that.
    OpenAsset();
    perLevel->_value1 = kept;
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Obsidian));
    // The row already has its value back, so this text must come from the opening of the page,
    // when the value was zero.
    EXPECT_EQ(page->_textObsidianDesc->text(),
              *engine::text::Format(Text(UICom_Shop_Asset::kTextObsidianCap), 50));
}

TEST_F(ShopAsset, AFailedFirstLoadMakesTheItemLinesOnTheNextOne) {
    // With a count of 1 the failure hits a single request, so the load made by the next sub-tab
    // change is answered normally.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/get_shop_asset_item"},
                         {"mode", "game_status"},
                         {"status", "-5"},
                         {"count", "1"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(OpenAsset());
    ASSERT_TRUE(RunUntil([&] { return !roadUI.BoxTexts().empty(); }));
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{std::string(WebClient::kErrorCode) + "-5"});
    // A failed load leaves no half-made lines, so the next one starts from an empty list and must
    // end with exactly eight.
    EXPECT_TRUE(page->_items_Item.empty());
    ASSERT_NO_FATAL_FAILURE(SubTab(Sub::Item));
    EXPECT_EQ(page->_items_Item.size(), 8u);
    EXPECT_TRUE(page->_gbjItems_Item->activeSelf());
    EXPECT_TRUE(page->_gbjTabBtns_Disabled[1]->activeSelf());
}

}  // namespace
