// The tournament's shop, season popup and the hub's ranking, reward and rule tabs on a
// game-scene-like world whose requests get scripted replies: the offers' display, the
// countdown resting once the day turned, the points line, the close and back keys, the
// eleven reward tiers, and the ranking's local re-rank, fetch rules and own line.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/BigIntegerUtils.h"
#include "core/TimeUtils.h"
#include "core/Utils.h"
#include "engine/data/Json.h"
#include "engine/net/Form.h"
#include "engine/net/ScriptedHttp.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/Toast.h"
#include "net/WebClient.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/PVPData.h"
#include "pvp/UICom_PVP_KnockoutStage_CurrentStage.h"
#include "pvp/UICom_PVP_KnockoutStage_Rank.h"
#include "pvp/UICom_PVP_KnockoutStage_Reward.h"
#include "pvp/UICom_PVP_KnockoutStage_Rule.h"
#include "pvp/UIPanel_PVP_KnockoutStage.h"
#include "pvp/UIPanel_PVP_KnockoutStage_SeasonResult.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shop.h"
#include "stage/StageFixture.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_142_PVP_KnockoutStage_Shop.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

namespace tap = engine::ui::test;
using stage_test::StageLoopWorld;
using SeasonResult = UIPanel_PVP_KnockoutStage_SeasonResult;
using Table_Enums::EItemType;

// The id the fixture logs in with. RankReply spells the same 1001 literally in its my_rank record,
// so the two have to change together.
constexpr int32_t kMe = 1001;
constexpr const char* kGetRank = "/pvp_knockout_stage_get_rank";
constexpr const char* kShopBuy = "/pvp_knockout_stage_shop_buy";
constexpr const char* kShopGet = "/pvp_knockout_stage_shop_get";

// Looks up a global value row's first value. The reward checks read their expected amounts from
// the table this way, so they follow a change of table data.
int64_t G(int32_t key) {
    return _101_global_value::Value1(key);
}
std::string S(int32_t key) {
    return TableManager::GetString(key);
}

// Builds a held offer owned by the test player. The price goes to need_score, which is compared
// with the player's current_score, and soldOut is 0 for open and 1 for bought.
KnockoutStageShopItem Offer(int32_t id, int32_t type, int32_t count, int32_t price, int32_t soldOut = 0) {
    KnockoutStageShopItem o;
    o.id = id;
    o.player_id = kMe;
    o.item_type = type;
    o.item_count = count;
    o.need_score = price;
    o.is_sold_out = soldOut;
    return o;
}

// One row of a scripted ranking, in the order id, place, score. The place is what the server
// claims, which may differ from the place shown after the local re-rank.
struct Ranker {
    int32_t id, rank, score;
};

// Writes the ranking reply as JSON text. Level and name derive from the id, so the expected rows
// can be worked out: id 7 gives level 7 % 90 + 1 = 8 and "P7", id 1001 gives level 12. The my_rank
// score is fixed at 0, so a non-zero own score on screen must have come from the client's
// total_score.
std::string RankReply(const std::vector<Ranker>& rows, int32_t myRank, int32_t rankMax) {
    std::string list;
    for (const Ranker& r : rows)
        list += (list.empty() ? "" : ",") + std::string(R"({"rank":)") + std::to_string(r.rank) +
                R"(,"player_id":)" + std::to_string(r.id) + R"(,"player_level":)" +
                std::to_string(r.id % 90 + 1) + R"(,"player_name":"P)" + std::to_string(r.id) +
                R"(","score":)" + std::to_string(r.score) + R"(,"rank_max":)" + std::to_string(rankMax) +
                R"(,"guild_name":"G)" + std::to_string(r.id) + "\"}";
    // The commas are placed by testing whether the list is still empty, so an empty row set yields
    // a valid empty array.
    return R"({"status":1,"ranker":[)" + list + R"(],"my_rank":{"rank":)" + std::to_string(myRank) +
           R"(,"player_id":1001,"score":0,"rank_max":)" + std::to_string(rankMax) + "}}";
}

// Queues replies per command and logs each command as it arrives. Tests prepare GameData and the
// queues first, then act through panels and taps, then compare texts, GameData and the request
// log.
class KnockoutShop : public StageLoopWorld {
protected:
    void SetUp() override {
        StageLoopWorld::SetUp();
        // The scripted transport goes in before the WebClient exists, so requests from the client
        // meet the responder.
        http = &engine::net::InstallScriptedHttp();
        auto* object = engine::SceneObject::Create("WebClient");
        object->DontDestroyOnLoad();
        client = object->AddComponent<WebClient>();
        client->SetApiUrl("http://api.test");
        // CmdOf decrypts with this same key. With differing keys it would return an empty command
        // and no queued reply would be found.
        client->pEncryptKey(kKey);
        // Each request takes the next reply queued for its command; the hub's claim of
        // last week's results finds none handed out.
        http->SetResponder(
            [this](const engine::net::HttpRequest& r) -> std::optional<engine::net::ScriptedReply> {
                // The command is logged before a reply is looked for, so Sent also counts requests
                // that are refused or find no queued reply.
                const std::string cmd = CmdOf(r);
                sent.push_back(cmd);
                // Indexing creates an empty queue for a command seen for the first time, so
                // commands need no registration.
                auto& queue = replies[cmd];
                if (!queue.empty()) {
                    std::string body = queue.front();
                    queue.pop_front();
                    return engine::net::ScriptedReply::Ok(std::move(body));
                }
                // Reached when the command's queue is empty, so a test can still queue its own
                // claim reply and have it used first.
                if (cmd == "/pvp_knockout_stage_claim_reward")
                    return engine::net::ScriptedReply::Ok(R"({"status":1,"last_ranks":null})");
                return std::nullopt;
            });
        Game().SetPlayerID(kMe);
        // The starting day time that the ranking tests move from: a smaller value means the same
        // day went on, a larger one means a new day.
        Game().pRemainTimeOfToday(50000);
        // Three days and 500 seconds, 259700 in all. The reward tab test builds its expected text
        // from the same sum.
        Game().pRemainTimeOfWeek(3 * 86400 + 500);
        // Gives the tests' PressBack a route to the UI manager. The handle is kept because the
        // listener has to be removed again by it.
        backListener =
            engine::ui::EventSystem::AddBackListener([] { UIManager::Instance()->HideByBackButton(); });
        RunFrames(1);
    }
    void TearDown() override {
        // Removed before the base fixture is torn down, so the listener does not outlive the test
        // that added it.
        engine::ui::EventSystem::RemoveBackListener(backListener);
        StageLoopWorld::TearDown();
    }
    static constexpr const char* kKey = "UnitTestKey16abc";
    // Recovers the command by finding the "request" field, decrypting it and parsing the JSON. A
    // missing field, a failed decryption or a failed parse each give an empty string, which
    // matches none of the commands counted here.
    static std::string CmdOf(const engine::net::HttpRequest& request) {
        const std::string* sealed = engine::net::FindField(request.form, "request");
        if (!sealed) return {};
        auto plain = Utils::Decrypt(*sealed, kKey);
        if (!plain) return {};
        auto json = engine::json::ParseOrdered(*plain);
        return json ? json->value("cmd", std::string()) : std::string();
    }
    // Counts from the start of the test, not since the last check, so expected numbers add up over
    // a test's steps.
    size_t Sent(const std::string& cmd) const {
        return static_cast<size_t>(std::count(sent.begin(), sent.end(), cmd));
    }
    // Replies to one command are used first in, first out, and each serves a single request. Queue
    // them before the tap that causes the request.
    void Reply(const std::string& cmd, std::string body) { replies[cmd].push_back(std::move(body)); }
    // Checks that the button exists and is visible in the hierarchy before tapping. A failed
    // ASSERT here leaves just this helper, so the calling test runs on. The three frames let the
    // tap's effects show.
    void Tap(engine::SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        tap::Tap(button);
        RunFrames(3);
    }
    // The offers and points are stored before the panel is shown, because the shop displays what
    // GameData holds. The result is null if the panel is not of the expected type.
    UIPanel_PVP_KnockoutStage_Shop* OpenShop(std::vector<KnockoutStageShopItem> offers, int32_t points) {
        Game().pPVPData().pShopItems() = std::move(offers);
        Game()._knockout_stage_info.current_score = points;
        auto* shop =
            dynamic_cast<UIPanel_PVP_KnockoutStage_Shop*>(ui->ShowPanel(EUIPanelType::PVP_Knockout_Shop));
        RunFrames(2);
        return shop;
    }
    // The shop keeps surplus views in its pool, switched off. Filtering by activeSelf leaves the
    // offers on display, in list order.
    static std::vector<UICom_PVP_KnockoutStage_Shop_Item*> Views(UIPanel_PVP_KnockoutStage_Shop* shop) {
        std::vector<UICom_PVP_KnockoutStage_Shop_Item*> out;
        for (const auto& ref : shop->pItems())
            if (auto* v = ref.Get(); v && v->gameObject()->activeSelf()) out.push_back(v);
        return out;
    }
    UIPanel_PVP_KnockoutStage* Hub() {
        auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(ui->ShowPanel(EUIPanelType::PVP_Knockout_stage));
        RunFrames(2);
        return hub;
    }
    // The ranking tab shown through the hub's button, its fetch answered by `reply` when one is due.
    UICom_PVP_KnockoutStage_Rank* ShowRank(UIPanel_PVP_KnockoutStage* hub, const std::string& reply = {}) {
        // Without a reply nothing is queued, which suits showings that should use the held list.
        // Sent then proves that no request went out.
        if (!reply.empty()) Reply(kGetRank, reply);
        tap::Tap(hub->gameObject()->Find("BtnRank"));
        // More frames than a plain tap gets, since a fetch, its reply and the building of rows may
        // all have to finish.
        RunFrames(8);
        return hub->_go_rank->GetComponent<UICom_PVP_KnockoutStage_Rank>();
    }
    // The hub's ranking button is a toggle: the tap that opened the tab also closes it, so this
    // must follow a ShowRank.
    void HideRank(UIPanel_PVP_KnockoutStage* hub) {
        tap::Tap(hub->gameObject()->Find("BtnRank"));
        RunFrames(8);
    }
    // Flattens each row to rank, name, score and medal, as in "1 [Lv 8] P7 500 gold", so that a
    // whole list is compared at once. Empty references are skipped and a row without a medal gets
    // no suffix.
    static std::vector<std::string> Rows(UICom_PVP_KnockoutStage_Rank* tab) {
        std::vector<std::string> out;
        for (const auto& ref : tab->_list_rank_items) {
            auto* row = ref.Get();
            if (!row) continue;
            std::string medal = row->_go_gold_medal->activeSelf()     ? " gold"
                                : row->_go_silver_medal->activeSelf() ? " silver"
                                : row->_go_bronze_medal->activeSelf() ? " bronze"
                                                                      : "";
            out.push_back(row->_text_rank->text() + " " + row->_text_name->text() + " " +
                          row->_text_score->text() + medal);
        }
        return out;
    }

    engine::net::ScriptedHttp* http = nullptr;
    WebClient* client = nullptr;
    // Unused replies stay queued until the test ends, so an extra one would answer a later request
    // of the same command.
    std::map<std::string, std::deque<std::string>> replies;
    std::vector<std::string> sent;
    int backListener = 0;
};

TEST_F(KnockoutShop, TheRewardTiersFollowRankAndTopPercentInSinglePrecision) {
    struct Case {
        int32_t rank, count, tier;
    };
    // Places 1, 2 to 5 and 6 to 20 are decided by rank alone: 9 of 10 is tier 2 although it is the
    // top 90 per cent. From 21 on the percentage decides: 21 of 420 is exactly 5 and stays in tier
    // 3, while 21 of 419 is about 5.01 and falls to tier 4. A player count of 0 gives the last
    // tier.
    const Case cases[] = {
        {1, 1, 0},      {1, 100000, 0},
        {2, 1000, 1},   {5, 5, 1},
        {6, 6, 2},      {20, 20, 2},
        {21, 429, 3},   {21, 420, 3},
        {21, 419, 4},   {9, 10, 2},
        {90, 100, 9},   {91, 100, 10},
        {29, 100, 5},   {30, 100, 6} /* 0.3f x 100 lies just above 30 */,
        {31, 100, 6},   {70, 100, 7},
        {80, 100, 8},   {25, 0, 10},
        {500, 400, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeasonResult::RewardTier(c.rank, c.count), c.tier) << c.rank << " of " << c.count;
    // 500 of 400 would be 125 per cent.
    EXPECT_FLOAT_EQ(SeasonResult::Percent(500, 400), 100.0f) << "clamped";

    auto* popup = dynamic_cast<SeasonResult*>(ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_SeasonResult));
    ASSERT_NE(popup, nullptr);
    KnockoutStageRankLastWeek week;
    week.rank = 21;
    week.player_count = 429;
    popup->Show_Season(week);
    EXPECT_EQ(popup->_text_rank->text(), TableManager::GetString(99102089, 21, 21.0f / 429.0f * 100.0f));
    // 21 of 429 is about 4.9 per cent, tier 3. The tier is the offset into two runs of keys:
    // 1011084 + 3 for gems and 1011095 + 3 for honor.
    EXPECT_EQ(popup->_text_reward_gem->text(), BigIntegerUtils::ConvertToUserAssetString(G(1011087)));
    EXPECT_EQ(popup->_text_reward_honor->text(), BigIntegerUtils::ConvertToUserAssetString(G(1011098)));
    // The container pops in after a second, on real time.
    EXPECT_EQ(popup->_container->localScale().x, 0.0f);
    // Two seconds cover both the one-second delay and the growth to full size.
    RunFor(2.0);
    EXPECT_FLOAT_EQ(popup->_container->localScale().x, 1.0f);
    tap::PressBack();
    RunFrames(3);
    EXPECT_FALSE(popup->IsShow());
}

// The client grants a bought offer itself and the server grants the same: every goods
// type the shop can offer is one both sides credit alike, with a name and a description.
TEST_F(KnockoutShop, EveryShopRowsGoodsAreCreditedHereAndNamedAndDescribed) {
    // With an empty table the loop below would check nothing and still pass.
    ASSERT_FALSE(_142_PVP_KnockoutStage_Shop::_list().empty());
    for (const auto* row : _142_PVP_KnockoutStage_Shop::_list()) {
        const auto type = static_cast<EItemType>(row->_goods_type);
        // A type outside this set would be paid for with points without the client crediting the
        // goods.
        EXPECT_TRUE(GameData::IsTakeRewardType(type)) << row->_key;
        EXPECT_FALSE(TableManager::GetItemTypeName(type).empty()) << row->_key;
        EXPECT_FALSE(S(row->_ex).empty()) << row->_key;
        EXPECT_GT(row->_goods_count, 0) << row->_key;
        EXPECT_GT(row->_price, 0) << row->_key;
    }
}

TEST_F(KnockoutShop, AnOfferShowsItsRowsTextItsIconSizeAndItsSoldOutState) {
    // Soul (2) has no display row; a normal weapon (16) takes the fixed icon size.
    auto* shop = OpenShop(
        {Offer(1, 3, 50, 1200), Offer(2, 2, 7, 10), Offer(3, 16, 1, 100), Offer(4, 1, 3, 100, 1)}, 300);
    // The four offers cover one case each: gems priced above the 300 points held, a type without
    // description, a type with a fixed icon size, and an offer already sold out.
    ASSERT_NE(shop, nullptr);
    auto views = Views(shop);
    ASSERT_EQ(views.size(), 4u);
    EXPECT_FALSE(shop->_itemTemplate->activeSelf() && views[0]->gameObject() != shop->_itemTemplate.Get());
    EXPECT_EQ(views[0]->gameObject(), shop->_itemTemplate.Get()) << "the template is the first pooled view";
    EXPECT_EQ(views[0]->_text_name->text(), TableManager::GetItemTypeName(EItemType::Gem) + " x 50");
    EXPECT_EQ(views[0]->_text_desc->text(), S(99251003));
    EXPECT_EQ(views[0]->_text_count->text(), BigIntegerUtils::ConvertToUserAssetString(50));
    EXPECT_EQ(views[0]->_text_price->text(), BigIntegerUtils::ConvertToUserAssetString(1200));
    // A missing display row gives an empty description instead of a failure.
    EXPECT_EQ(views[1]->_text_desc->text(), "");
    EXPECT_EQ(views[2]->_img_icon->rectTransform()->sizeDelta(), (engine::Vec2{120, 120}));
    EXPECT_FALSE(views[3]->_go_btn_buy->activeSelf());
    EXPECT_TRUE(views[3]->_go_sold_out->activeSelf());
    EXPECT_TRUE(views[0]->_go_btn_buy->activeSelf());
    EXPECT_FALSE(views[0]->_go_sold_out->activeSelf());

    // The points line, its icon left of the text's drawn width.
    EXPECT_EQ(shop->_text_point->text(), TableManager::GetString(99103604, 300));
    // The position uses the measured text width, so the icon moves when the number of digits
    // changes.
    EXPECT_FLOAT_EQ(shop->_rt_point_icon->anchoredPosition().x,
                    shop->_rt_point_text->anchoredPosition().x - shop->_text_point->preferredWidth() - 5);

    // Short of the price: the toast, nothing sent.
    Tap(views[0]->_go_btn_buy.Get());
    // The first offer costs 1200 against 300 points, so the client refuses it itself.
    EXPECT_EQ(testing_support::MiddleToast(), S(99103148));
    RunFrames(3);
    EXPECT_EQ(Sent(kShopBuy), 0u);

    // A shorter list hides the views it no longer needs and keeps them for later.
    shop->Hide(true);
    shop = OpenShop({Offer(9, 9, 1, 100)}, 300);
    EXPECT_EQ(Views(shop).size(), 1u);
    // One view is active but all four remain pooled.
    EXPECT_EQ(shop->pItems().size(), 4u);
}

TEST_F(KnockoutShop, TheCountdownRestsAtZeroOnceTheDayTurnedUntilTheListIsShownAgain) {
    Game().pRemainTimeOfToday(100.7);
    auto* shop = OpenShop({Offer(1, 3, 1, 100)}, 300);
    // The fraction is dropped, not rounded: 100.7 shows as 100 and 3.2 below as 3.
    EXPECT_EQ(shop->_text_remain_time->text(), TimeUtils::GetRemainTimeString_7(100));
    Game().pRemainTimeOfToday(3.2);
    RunFrames(1);
    EXPECT_EQ(shop->_text_remain_time->text(), TimeUtils::GetRemainTimeString_7(3));
    // The day's end is recognised by the remaining time growing, here from 3.2 to 86399.5.
    Game().pRemainTimeOfToday(86399.5);  // the day turned
    RunFrames(1);
    EXPECT_EQ(shop->_text_remain_time->text(), "00 : 00 : 00");
    Game().pRemainTimeOfToday(86000);
    RunFrames(1);
    // The rest state is latched: a later, perfectly ordinary remaining time does not restart the
    // countdown.
    EXPECT_EQ(shop->_text_remain_time->text(), "00 : 00 : 00");
    // Refresh clears the latch, and the countdown runs from the new day's time.
    shop->Refresh();
    EXPECT_EQ(shop->_text_remain_time->text(), TimeUtils::GetRemainTimeString_7(86000));
}

TEST_F(KnockoutShop, CloseRunsTheHideActionOnceAndTheBackKeyNever) {
    int runs = 0;
    auto* shop = OpenShop({Offer(1, 3, 1, 100)}, 300);
    // Set once for the whole test. The back key neither runs nor clears it, so it is still there
    // for the BtnClose tap after the reopening.
    shop->_eventHide = [&] { ++runs; };
    tap::PressBack();
    RunFrames(3);
    EXPECT_FALSE(shop->IsShow());
    EXPECT_EQ(runs, 0);
    shop = OpenShop({Offer(1, 3, 1, 100)}, 300);
    Tap(shop->gameObject()->Find("BtnClose"));
    EXPECT_FALSE(shop->IsShow());
    EXPECT_EQ(runs, 1);
    shop = OpenShop({Offer(1, 3, 1, 100)}, 300);
    Tap(shop->gameObject()->Find("BtnClose"));
    EXPECT_EQ(runs, 1) << "cleared after its run";
}

TEST_F(KnockoutShop, TheShopOpenedFromARunningTournamentUpdatesItsPointsWhenClosed) {
    // This state makes the hub open on CurrentStage, whose own shop button is the one under test.
    Game()._knockout_stage_info.game_state = 1;
    Game()._knockout_stage_info.current_stage = 64;
    Game()._knockout_stage_info.current_score = 500;
    Game().pPVPData().pShopItems() = {Offer(1, 3, 1, 100)};  // held: no request
    UIPanel_PVP_KnockoutStage* hub = Hub();
    ASSERT_EQ(hub->ShownViews(), std::vector<std::string>{"CurrentStage"});
    // The same text object is read before and after the shop is open, so the change to 400 shows
    // that closing the shop updated the existing view.
    engine::Text* points = hub->_currentStage->_text_current_point.Get();
    EXPECT_EQ(points->text(), "500");
    Tap(hub->_currentStage->gameObject()->Find("BtnShop"));
    auto* shop =
        dynamic_cast<UIPanel_PVP_KnockoutStage_Shop*>(ui->FindPanel(EUIPanelType::PVP_Knockout_Shop));
    ASSERT_TRUE(shop && shop->IsShow());
    EXPECT_EQ(Sent(kShopGet), 0u);
    Game()._knockout_stage_info.current_score = 400;  // as a purchase leaves it
    Tap(shop->gameObject()->Find("BtnClose"));
    EXPECT_FALSE(shop->IsShow());
    EXPECT_EQ(points->text(), "400");
}

TEST_F(KnockoutShop, ABuyRefusedForAChangedListFetchesTheNewOneAndKeepsThePoints) {
    // Marks the held list as current, so the one fetch counted below can be put down to the
    // refused buy.
    Game().pPVPData().pIsMustRequestShopItems(false);
    auto* shop = OpenShop({Offer(1, 3, 1, 100), Offer(2, 1, 1, 100)}, 300);
    auto views = Views(shop);
    // Both replies are queued before the tap because the refusal triggers the list fetch without
    // further input.
    Reply(kShopBuy, R"({"status":-112012001})");
    Reply(
        kShopGet,
        R"({"status":1,"shopItems":[{"id":7,"item_type":9,"item_count":2,"need_score":150,"is_sold_out":0}]})");
    const int64_t gems = Game().GetGem();
    Tap(views[0]->_go_btn_buy.Get());
    RunFrames(10);
    EXPECT_EQ(Game()._knockout_stage_info.current_score, 300);
    EXPECT_EQ(Game().GetGem(), gems);
    ASSERT_EQ(Game().pPVPData().pShopItems().size(), 1u);
    // The views are collected again since the new list has one offer where the old had two.
    views = Views(shop);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->pShopItem()->id, 7);
    EXPECT_EQ(views[0]->_text_price->text(), "150");
    EXPECT_EQ(Sent(kShopGet), 1u);
    EXPECT_FALSE(Game().pPVPData().pIsMustRequestShopItems());
    auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
    ASSERT_TRUE(box && box->IsShow());
    EXPECT_EQ(box->_label->text(), S(99103676));
    // The notice is closed and given time to disappear before the next tap on an offer behind it.
    Tap(box->_btnOK.Get());
    RunFor(1.5);
    ASSERT_FALSE(box->gameObject()->activeSelf());

    // Bought: the goods here, the points down, sold out at once.
    Reply(kShopBuy, R"({"status":1})");
    const int64_t stones = Game().GetRelicStone();
    Tap(views[0]->_go_btn_buy.Get());
    RunFrames(6);
    // Counts the refused buy and this one.
    EXPECT_EQ(Sent(kShopBuy), 2u);
    // 300 points less the new offer's price of 150. The refused buy took nothing.
    EXPECT_EQ(Game()._knockout_stage_info.current_score, 150);
    // The buy reply carries just a status, so the two stones come from the client's own crediting
    // of item type 9 with count 2.
    EXPECT_EQ(Game().GetRelicStone(), stones + 2);
    EXPECT_EQ(Game().pPVPData().pShopItems()[0].is_sold_out, 1);
    EXPECT_TRUE(views[0]->_go_sold_out->activeSelf());
    EXPECT_EQ(shop->_text_point->text(), TableManager::GetString(99103604, 150));
}

TEST_F(KnockoutShop, TheRankingReRanksThePlayersRowLocallyAndFetchesOnANewDay) {
    Game()._knockout_stage_info.total_score = 300;
    UIPanel_PVP_KnockoutStage* hub = Hub();
    UICom_PVP_KnockoutStage_Rank* tab =
        ShowRank(hub, RankReply({{7, 1, 500}, {kMe, 2, 300}, {8, 3, 200}, {9, 4, 100}}, 2, 250));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Sent(kGetRank), 1u);
    EXPECT_EQ(Rows(tab), (std::vector<std::string>{"1 [Lv 8] P7 500 gold", "2 [Lv 12] P1001 300 silver",
                                                   "3 [Lv 9] P8 200 bronze", "4 [Lv 10] P9 100"}));
    // Place 2 of 250 is 0.8 per cent, shown as 0 because the percentage is floored.
    EXPECT_EQ(tab->_text_my_rank->text(), TableManager::GetString(99101290, 2, 0));
    EXPECT_EQ(tab->_text_my_totalscore->text(), "300");
    EXPECT_EQ(tab->_text_my_nick->text(), Game().GetPlayerName());

    // The player's score passes the row above: up one place on the next showing, no request.
    HideRank(hub);
    Game()._knockout_stage_info.total_score = 1500;
    // Less than the 50000 of the first fetch, so it still counts as the same day and the held list
    // is re-ranked.
    Game().pRemainTimeOfToday(49000);
    ShowRank(hub);
    EXPECT_EQ(Sent(kGetRank), 1u);
    EXPECT_EQ(Rows(tab), (std::vector<std::string>{"1 [Lv 12] P1001 1,500 gold", "2 [Lv 8] P7 500 silver",
                                                   "3 [Lv 9] P8 200 bronze", "4 [Lv 10] P9 100"}));
    EXPECT_EQ(Game()._knockout_stage_my_rank.rank, 1);
    EXPECT_EQ(tab->_text_my_rank->text(), TableManager::GetString(99101290, 1, 0));
    EXPECT_EQ(tab->_text_my_totalscore->text(), "1,500");

    // A new day (the day's remaining time grew): fetched again, every row replaced.
    const engine::Ref<UICom_PVP_KnockoutStage_RankItem> old = tab->_list_rank_items[0];
    HideRank(hub);
    Game().pRemainTimeOfToday(86000);
    ShowRank(hub, RankReply({{8, 1, 900}, {kMe, 2, 0}}, 2, 2));
    EXPECT_EQ(Sent(kGetRank), 2u);
    // The reply puts the player second with score 0. The client's 1500 replaces that score before
    // ranking, which lifts the row above P8's 900.
    EXPECT_EQ(Rows(tab), (std::vector<std::string>{"1 [Lv 12] P1001 1,500 gold", "2 [Lv 9] P8 900 silver"}));
    // The reference turns empty once its object is destroyed, which shows that the rows were
    // rebuilt and not refilled.
    EXPECT_FALSE(old) << "the old rows are gone";
}

TEST_F(KnockoutShop, ARefusedFetchShowsTheHeldListOrNothingWhenNoneWasHeld) {
    Game()._knockout_stage_info.total_score = 300;
    UIPanel_PVP_KnockoutStage* hub = Hub();
    UICom_PVP_KnockoutStage_Rank* tab = ShowRank(hub, R"({"status":-7})");
    EXPECT_EQ(Sent(kGetRank), 1u);
    EXPECT_TRUE(Rows(tab).empty());
    // With no record held, the own line is blank instead of showing the text for an unranked
    // player.
    EXPECT_EQ(tab->_text_my_rank->text(), "");

    HideRank(hub);
    // Still the same day, yet this showing fetches: a refused first fetch leaves no held list to
    // fall back on.
    ShowRank(hub, RankReply({{7, 1, 500}, {kMe, 2, 300}}, 2, 9));
    ASSERT_EQ(Rows(tab).size(), 2u);
    // A new day whose fetch is refused: the held rows come back.
    HideRank(hub);
    Game().pRemainTimeOfToday(86000);
    ShowRank(hub, R"({"status":-7})");
    // The refused first fetch, the successful second and the refused one of the new day.
    EXPECT_EQ(Sent(kGetRank), 3u);
    EXPECT_EQ(Rows(tab), (std::vector<std::string>{"1 [Lv 8] P7 500 gold", "2 [Lv 12] P1001 300 silver"}));
}

TEST_F(KnockoutShop, EqualScoresKeepTheServersOrderWithConsecutiveRanks) {
    // Twenty rows in long runs of shared places, as a server may send them; the player's
    // own row sits inside the run of 300.
    Game()._knockout_stage_info.total_score = 300;
    std::vector<Ranker> rows;
    std::vector<int32_t> order;
    for (int32_t i = 0; i < 20; ++i) {
        // Ids fall from 50 as the index rises, so ordering ties by ascending id would be noticed.
        // The player takes index 9, in the middle of the tie.
        const int32_t id = i == 9 ? kMe : 50 - i;
        const int32_t score = i == 0 ? 500 : i < 15 ? 300 : 100;
        // Places are shared as in 1, then fourteen times 2, then five times 16.
        rows.push_back({id, i == 0 ? 1 : i < 15 ? 2 : 16, score});
        order.push_back(id);
    }
    UIPanel_PVP_KnockoutStage* hub = Hub();
    ShowRank(hub, RankReply(rows, 2, 20));
    const auto& top = Game()._knockout_stage_top_rankers;
    ASSERT_EQ(top.size(), 20u);
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].player_id, order[i]) << i;
        // The shared places are replaced by position, so index 14 becomes 15 although the server
        // sent 2.
        EXPECT_EQ(top[i].rank, static_cast<int32_t>(i) + 1) << i;
    }
    // Index 9 in the list, so place 10, although the reply's own record said 2.
    EXPECT_EQ(Game()._knockout_stage_my_rank.rank, 10);
}

TEST_F(KnockoutShop, APlayerOutsideTheTopKeepsTheFetchedRowsAndTheOwnRecordsLine) {
    Game()._knockout_stage_info.total_score = 40;
    UIPanel_PVP_KnockoutStage* hub = Hub();
    UICom_PVP_KnockoutStage_Rank* tab = ShowRank(hub, RankReply({{7, 1, 500}, {8, 2, 10}}, 3, 250));
    // The player's 40 points beat P8's 10, yet no row is inserted: the local re-rank moves the
    // player's row only if the fetched list contains one.
    EXPECT_EQ(Rows(tab), (std::vector<std::string>{"1 [Lv 8] P7 500 gold", "2 [Lv 9] P8 10 silver"}));
    EXPECT_EQ(tab->_text_my_rank->text(), TableManager::GetString(99101290, 3, 1)) << "floor of 1.2";
    // The reply's own record said 0, so the client's total score was written over it.
    EXPECT_EQ(Game()._knockout_stage_my_rank.score, 40);

    struct Case {
        int32_t rank, max;
        std::string text;
    };
    // A rank of 0 or a maximum of 0 gives the fixed text, which also keeps the division away from
    // a zero maximum. 3 of 250 is 1.2 per cent, floored to 1, and the last place gives 100.
    for (const Case& c : {Case{3, 250, TableManager::GetString(99101290, 3, 1)},
                          Case{250, 250, TableManager::GetString(99101290, 250, 100)},
                          Case{0, 250, S(99101956)}, Case{4, 0, S(99101956)}})
        EXPECT_EQ(UICom_PVP_KnockoutStage_Rank::MyRankText(c.rank, c.max), c.text) << c.rank << "/" << c.max;
}

TEST_F(KnockoutShop, TheRewardTabListsTheElevenTiersAndTheWeeksTimeAsItWasWhenOpened) {
    UIPanel_PVP_KnockoutStage* hub = Hub();
    tap::Tap(hub->gameObject()->Find("BtnReward"));
    RunFrames(3);
    auto* tab = hub->_go_reward->GetComponent<UICom_PVP_KnockoutStage_Reward>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->gameObject()->activeInHierarchy());
    // The row index is the tier number of RewardTier. Row 3 reads keys 1011087 and 1011098, the
    // same two the season popup pays for rank 21 of 429.
    for (int32_t i = 0; i < UICom_PVP_KnockoutStage_Reward::kRowCount; ++i) {
        auto* row = tab->_reward_items[static_cast<size_t>(i)].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->_text_stage->text(), S(99101417 + i));
        EXPECT_EQ(row->_text_reward_gem->text(), engine::text::Format("{0:N0}", G(1011084 + i)).value());
        EXPECT_EQ(row->_text_reward_point->text(), engine::text::Format("{0:N0}", G(1011095 + i)).value());
    }
    const std::string opened =
        TableManager::GetString(99101953, TimeUtils::GetRemainTimeString_11(3 * 86400 + 500));
    EXPECT_EQ(tab->_text_season_finish->text(), opened);
    // A clearly different time, so a text that followed it would no longer equal the one taken at
    // opening.
    Game().pRemainTimeOfWeek(4000);
    RunFrames(5);
    EXPECT_EQ(tab->_text_season_finish->text(), opened) << "not updated while open";
}

TEST_F(KnockoutShop, TheRulePagesShowOneAtATimeWithTheirButtonPressed) {
    UIPanel_PVP_KnockoutStage* hub = Hub();
    tap::Tap(hub->gameObject()->Find("BtnRules"));
    RunFrames(3);
    auto* rule = hub->_go_rules->GetComponent<UICom_PVP_KnockoutStage_Rule>();
    ASSERT_NE(rule, nullptr);
    // Encodes six switches as digits: the game, battle and bonus pages first, then the pressed
    // marks of their buttons in the same order. "010010" is the battle page with the battle button
    // pressed.
    auto shown = [rule] {
        std::string out;
        for (auto* o : {rule->_go_game.Get(), rule->_go_battle.Get(), rule->_go_bonus.Get(),
                        rule->_go_game_on.Get(), rule->_go_battle_on.Get(), rule->_go_bonus_on.Get()})
            out += o->activeSelf() ? "1" : "0";
        return out;
    };
    // The game page is the one shown on opening, before any page button is tapped.
    EXPECT_EQ(shown(), "100100");
    EXPECT_EQ(rule->_text_Go_Battle->text(), "\n" + S(99102051) + "\n" + S(99102052));
    Tap(rule->gameObject()->Find("BtnBattle"));
    EXPECT_EQ(shown(), "010010");
    // The content's height is taken from the laid-out text plus 20, so it follows the length of
    // the localised rules, and the page starts at its origin.
    EXPECT_FLOAT_EQ(rule->_rect_Go_Battle->sizeDelta().y, rule->_text_Go_Battle->preferredHeight() + 20);
    EXPECT_EQ(rule->_rect_Go_Battle->anchoredPosition(), (engine::Vec2{0, 0}));
    Tap(rule->gameObject()->Find("BtnBonus"));
    EXPECT_EQ(shown(), "001001");
    Tap(rule->gameObject()->Find("BtnGame"));
    EXPECT_EQ(shown(), "100100");
}

}  // namespace
