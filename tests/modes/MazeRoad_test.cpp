// The maze lobby against the devserver over real HTTP: the list's rows and its enter
// button, the ticket slot and the ticket video, the shop's purchase and refreshes, the
// relic-stone video; and what the server refuses of the stage reports, sent raw.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/ADManagerWrapper.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "fixtures/Toast.h"
#include "fixtures/WeaponRoad.h"
#include "modes/maze/MazeData.h"
#include "modes/maze/UIPanel_Maze_List.h"
#include "modes/maze/UIPanel_Maze_Shop.h"
#include "relics/RelicData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_117_contents_maze.h"
#include "tables/_126_maze_shop.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_PriceBox.h"

namespace {

using Json = nlohmann::json;

// The items announced by the list's enter button.
class EnterListener : public ObserverSystem::Listener {
public:
    // Registration lasts exactly as long as the object. The handler is given a plain pointer to
    // it, so the destructor has to take it back before the listener goes away.
    EnterListener() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::DoEnterMaze); }
    ~EnterListener() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // The cast yields null for another message type. Keeping the shared pointer lets a test
        // check that the announced item is the very one in the maze list.
        if (const auto* enter = msg.As<ObserverSystem::Msg::DoEnterMaze>()) items.push_back(enter->_mazeItem);
    }
    std::vector<std::shared_ptr<MazeItemInfo>> items;
};

// Runs the real client, screens and server together. Tests change the server through control
// actions, download the result, press buttons, and then compare the client's state with the
// server's own record. Raw requests go around the checks made by the screens, to show that the
// server refuses by itself.
class MazeRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        // The screens read the tables again: the maze's rows are taken from that reading,
        // as the game builds them once its tables are in.
        GameData::Instance().pMazeData().Init();
        // Login comes before the downloads, which act for that account. The maze download also has
        // to follow the rebuild above, so that the server's state lands on the rebuilt items and
        // is not wiped by it.
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        ASSERT_NO_FATAL_FAILURE(DownloadMaze());
        GlobalData::Instance()._push_user_id = "push-user-1";
        engine::SceneObject::Create("Application")->AddComponent<ADManagerWrapper>();
        ADManagerWrapper::SetUpChannelConfig({{"aos_ad_1", "admob"}});
        driver.RunFrame();
    }

    static GameData& Game() { return GameData::Instance(); }
    static MazeData& Maze() { return Game().pMazeData(); }

    // Brings the client in line with the server. Tests call it again after a control action, since
    // such an action changes the server's record alone. The optional tells a missing answer from a
    // status of 0; 1 means success.
    void DownloadMaze() {
        std::optional<int32_t> status;
        client->GetMazeInfo([&](int32_t s) { status = s; });
        ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
        ASSERT_EQ(*status, 1);
    }
    // The server's maze record after a control action on it (none: just read).
    Json ServerMaze(engine::net::FormFields form = {}) {
        // The action and the device id go in front, so callers pass just the fields they want to
        // change, such as {"ticket", "0"}.
        form.insert(form.begin(), {{"action", "maze"}, {"device_id", engine::Device::UniqueId()}});
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(std::move(form)),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got ? got->status : 0, 200) << (got ? got->body : "");
        // Parsing without exceptions turns a malformed body into a discarded value instead of a
        // throw; no reply at all gives null.
        return got ? Json::parse(got->body, nullptr, false) : Json();
    }
    // The fallback of -1 keeps a missing entry apart from an empty balance.
    int64_t ServerAsset(const char* name) { return ServerState()["asset"].value(name, int64_t{-1}); }
    // A request with exactly these fields; the whole reply.
    Json Raw(const std::string& path, Json fields) {
        // Callers read "status" with a default of 0, so a reply object without that field counts
        // as a refusal, just like any status other than 1.
        std::optional<std::string> body;
        client->AddRequest(
            path, std::move(fields), [&](const std::string& b) { body = b; }, false, false);
        EXPECT_TRUE(RunUntil([&] { return body.has_value(); })) << path;
        return body ? Json::parse(*body, nullptr, false) : Json();
    }
    std::shared_ptr<MazeItemInfo> Item(size_t i) { return Maze().pItems().at(i); }
    // Asks the server for the item's roll and waits until the client has it. This fills the item's
    // id and stage, which Clear and Rewards read. No answer is reported as 0, which differs from
    // the success value 1.
    int32_t AskItem(const std::shared_ptr<MazeItemInfo>& item) {
        std::optional<int32_t> status;
        client->GetMazeItem(item, true, [&](int32_t s) { status = s; });
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
        return status.value_or(0);
    }
    // Starts an attempt on the stage last asked for, so AskItem comes first. A success also costs
    // a ticket.
    bool Enter() {
        std::optional<bool> ok;
        client->EnterMaze([&](bool r) { ok = r; });
        EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
        return ok.value_or(false);
    }
    // Copies the roll into plain tuples, so it can still be compared after a later answer has
    // replaced the item's stage. An item with no stage gives an empty list.
    static std::vector<std::tuple<int32_t, int32_t, int32_t>> Rewards(const MazeItemInfo& item) {
        std::vector<std::tuple<int32_t, int32_t, int32_t>> out;
        if (item._stage)
            for (const auto& r : item._stage->_rewards)
                out.emplace_back(r._itemType, r._optionGrade, r._parameter);
        return out;
    }
    // The two frames let the panel settle before a test reads or presses anything on it.
    UIPanel_Maze_List* List() {
        auto* list = dynamic_cast<UIPanel_Maze_List*>(ui->ShowPanel(EUIPanelType::Maze_List));
        driver.RunFrames(2);
        return list;
    }
    // Returns the box only while it is visible with a message queued. A box left over from an
    // earlier step gives null, so a test can tell whether its press really opened one.
    UIPanel_MessageBox* Box() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        return box && box->IsShow() && !box->Messages().empty() ? box : nullptr;
    }
    // A missing object and one without a text component both read as an empty string, so a wrong
    // path fails the comparison rather than crashing.
    static std::string TextOf(const engine::SceneObject* o) {
        const auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "";
    }
    // Looks at the whole parent chain: an object that is active itself but sits under a hidden
    // parent counts as not shown.
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o.Get() && o->activeInHierarchy(); }
    // A clear report of the entered stage with the fields given over the right ones.
    Json Clear(const std::shared_ptr<MazeItemInfo>& item, Json over = Json::object()) {
        // The default remaining time of -1 reports a sweep, which the server accepts just for a
        // cleared maze. The item's id and stage index are read at the time of the call, so the
        // item must have been rolled before.
        Json f = {{"maze_item_id", item->_serverID},
                  {"maze_data_id", item->_tableInfo->_key},
                  {"stage_index", item->_stageIndex},
                  {"reward_index", 0},
                  {"stage_remain_time", -1},
                  {"crypto", Maze().pCrypto()},
                  {"maze_point_rate", 9.5}};
        // A field given by the caller replaces the default of the same name; one with a new name
        // would be added.
        for (auto& [k, v] : over.items()) f[k] = v;
        return Raw("/clear_maze", f);
    }
};

TEST_F(MazeRoad, TheListShowsOpenAndLockedMazesAndEnteringRollsTheStageOnce) {
    ASSERT_GE(Maze().pItems().size(), 2u);
    EXPECT_EQ(Maze().pClearItemKey(), 0);
    UIPanel_Maze_List* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->pItems().size(), Maze().pItems().size());
    UICom_Maze_List_Item* first = list->pItems()[0].Get();
    UICom_Maze_List_Item* second = list->pItems()[1].Get();
    // Button 0 is the one for an open maze and button 1 the one for a locked maze; exactly one of
    // them shows per row. With nothing cleared, the second maze is still locked.
    EXPECT_TRUE(Shown(first->_gbjBtnEnters[0]));
    EXPECT_FALSE(Shown(first->_gbjBtnEnters[1]));
    EXPECT_FALSE(Shown(second->_gbjBtnEnters[0]));
    EXPECT_TRUE(Shown(second->_gbjBtnEnters[1]));
    EXPECT_EQ(second->_textDesc->text(), TableManager::GetString(99101491));
    const auto* maze1 = _117_contents_maze::GetItem(1);
    ASSERT_NE(maze1, nullptr);
    // The warning text and colour below depend on a soul level under the maze's second threshold,
    // so this condition is asserted first.
    ASSERT_LT(WeaponManager::GetHighestSoulLevel(), maze1->_soul_lv2) << "a fresh account";
    EXPECT_EQ(first->_textDesc->text(), TableManager::GetString(99101490));
    EXPECT_EQ(first->_textDesc->color(), first->_sprColors[1]) << "the warning colour";

    // Enter: the lock while "/get_maze_item" runs, then the run is asked for with the item.
    EnterListener entered;
    // The press only sends the request. The announcement follows when the answer arrives, which is
    // why the listener is registered beforehand and the test waits on its list.
    Press(first->_gbjBtnEnters[0].Get());
    EXPECT_TRUE(Shown(list->_gbjControlLock));
    ASSERT_TRUE(RunUntil([&] { return !entered.items.empty(); }));
    EXPECT_EQ(entered.items.front(), Item(0));
    EXPECT_TRUE(Shown(list->_gbjControlLock)) << "the run takes over";
    // Taken before the second request, which may put a new stage object on the item.
    const auto rolled = Rewards(*Item(0));
    ASSERT_EQ(rolled.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The slot fixes the item type, 8 to 11 for slots 0 to 3, while the grade is rolled
        // between 1 and 3.
        EXPECT_EQ(std::get<0>(rolled[i]), 8 + static_cast<int32_t>(i));
        EXPECT_GE(std::get<1>(rolled[i]), 1);
        EXPECT_LE(std::get<1>(rolled[i]), 3);
    }
    const int64_t id = Item(0)->_serverID;
    // A positive id has replaced the -1 of an item that was never rolled.
    EXPECT_GT(id, 0);

    // Asked again: the same roll under the same id.
    ASSERT_EQ(AskItem(Item(0)), 1);
    EXPECT_EQ(Rewards(*Item(0)), rolled);
    EXPECT_EQ(Item(0)->_serverID, id);
    // A locked maze or another stage than the current one is refused.
    EXPECT_NE(Raw("/get_maze_item", {{"maze_data_id", 2}, {"stage_index", 0}}).value("status", 0), 1);
    EXPECT_NE(Raw("/get_maze_item", {{"maze_data_id", 1}, {"stage_index", 1}}).value("status", 0), 1);
}

TEST_F(MazeRoad, TheTicketSlotIsBoughtForItsPriceAndHidesAtTheTop) {
    // Seeding changes the server's balance; the player download that follows makes the client know
    // the 1000 gems before it is asked to spend them.
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "1000"}}));
    DownloadPlayer();
    UIPanel_Maze_List* list = List();
    UICom_Maze_Ticket* ticket = list->_ticket.Get();
    ASSERT_NE(ticket, nullptr);
    const int32_t base = Maze().pTicketMin();
    ASSERT_EQ(Maze().pTicketMax(), base);
    const int64_t price = _101_global_value::Value1(1011067);
    // The price is pinned because the message text and the balances below are written for it: 1000
    // - 100 = 900.
    EXPECT_EQ(price, 100);
    Press(ticket->_gbjBtnAdd.Get());
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->Messages().front()._msg, "Buy a slot for 100 gems?");
    Press(Box()->_btnConfirm.Get());
    ASSERT_TRUE(RunUntil([&] { return Maze().pTicketMax() == base + 1; }));
    Settle();
    // The new slot arrives filled: the ticket count rises by one together with the maximum.
    EXPECT_EQ(Maze().pTicket(), base + 1);
    EXPECT_EQ(Game().GetGem(), 900);
    EXPECT_EQ(ServerAsset("gem"), 900);
    const Json server = ServerMaze()["record"];
    EXPECT_EQ(server["ticket_max"], base + 1);
    EXPECT_EQ(server["ticket"], base + 1);
    EXPECT_EQ(ticket->_textRemainCount->text(), std::to_string(base + 1) + " / " + std::to_string(base + 1));

    // At the top the button hides and the server refuses.
    const int64_t top = _101_global_value::Value1(101124);
    // The limit is set on the server alone, so the client needs the download and the widget a
    // refresh before the button can react.
    ServerMaze({{"ticket_max", std::to_string(top)}});
    DownloadMaze();
    ticket->Refresh();
    EXPECT_FALSE(Shown(ticket->_gbjBtnAdd));
    // The button is hidden by now, so the request is sent raw to reach the server's own limit. The
    // gem check after it shows that a refusal costs nothing.
    EXPECT_NE(Raw("/add_maze_ticket_max", Json::object()).value("status", 0), 1);
    EXPECT_EQ(ServerAsset("gem"), 900);
}

TEST_F(MazeRoad, AWatchedTicketVideoAddsOneTicketOnBothSides) {
    // The video is offered when no ticket is left, so the count is emptied first.
    ServerMaze({{"ticket", "0"}});
    DownloadMaze();
    UIPanel_Maze_List* list = List();
    UICom_Maze_Ticket* ticket = list->_ticket.Get();
    ASSERT_TRUE(Shown(ticket->_gbjADReward));
    EXPECT_EQ(TextOf(ticket->_gbjADReward.Get()->Find("Text")), TableManager::GetString(99102444));

    // No ticket: entering is refused without a request.
    Press(list->pItems()[0]->_gbjBtnEnters[0].Get());
    EXPECT_EQ(testing_support::MiddleToast(), TableManager::GetString(99101493));
    // An idle client right after the press shows that the refusal was decided locally from the
    // ticket count.
    EXPECT_TRUE(client->IsAllTaskDone());

    Press(ticket->_gbjADReward.Get());
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->Messages().front()._msg, TableManager::GetString(99102445));
    Press(Box()->_btnConfirm.Get());
    // The wait is on the client's count; the server's record is read afterwards to confirm that
    // both sides hold one ticket.
    ASSERT_TRUE(RunUntil([&] { return Maze().pTicket() == 1; }));
    Settle();
    EXPECT_EQ(ServerMaze()["record"]["ticket"], 1);
    EXPECT_FALSE(Shown(ticket->_gbjADReward)) << "redrawn with a ticket";
}

TEST_F(MazeRoad, TheShopSellsForPointsAndRefreshesFreeOnlyAtTheEnd) {
    // Stocking the shop through a control action gives the test a slot to buy.
    ASSERT_TRUE(Seed({{"action", "maze_shop"}, {"state", "stocked"}}));
    DownloadMaze();
    ASSERT_FALSE(Maze().pShopItems().empty());
    // A copy, because the purchase and the later downloads change the shop list while the slot's
    // index and key are still needed.
    const MazeData::ShopItem slot = Maze().pShopItems().front();
    const auto* row = _126_maze_shop::GetItem(slot._key);
    ASSERT_NE(row, nullptr);
    // The balance is set to exactly the price, so a finished purchase leaves 0 points, which is
    // what the wait after the press looks for.
    ASSERT_TRUE(Seed(
        {{"action", "set_currency"}, {"currency", "maze_point"}, {"value", std::to_string(row->_price)}}));
    DownloadPlayer();
    ASSERT_EQ(Game().GetMazePoint(), row->_price);

    UIPanel_Maze_List* list = List();
    Press(list->gameObject()->Find("BtnShop"));
    auto* shop = dynamic_cast<UIPanel_Maze_Shop*>(ui->FindPanel(EUIPanelType::Maze_Shop));
    ASSERT_TRUE(shop && shop->IsShow());
    EXPECT_FALSE(list->IsShow());
    // The panel may hold more row views than there are goods; only the active ones count, and
    // their number has to match the stock.
    size_t shown = 0;
    for (const auto& v : shop->pItems()) shown += v->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, Maze().pShopItems().size());
    UICom_Maze_Shop_Item* view = shop->pItems()[0].Get();
    ASSERT_EQ(view->pShopItem()->_index, slot._index);
    // Read before the press, so that the goods received can be measured as a difference. Which
    // balance is read depends on the kind of goods in the slot.
    const int64_t before = ServerState()["asset"].value(
        row->_goods_type == Table_Enums::EItemType::Obsidian ? "obsidian" : "relic_stone", int64_t{0});
    Press(view->_btnBuys.Get());
    ASSERT_TRUE(RunUntil([&] { return Game().GetMazePoint() == 0; }));
    Settle();
    EXPECT_TRUE(Shown(view->_textSoldOuts));
    EXPECT_FALSE(Shown(view->_btnBuys));
    EXPECT_TRUE(Maze().pShopItems().front()._isSoldOut);
    EXPECT_EQ(ServerAsset("maze_point"), 0);
    DownloadMaze();
    EXPECT_TRUE(Maze().pShopItems().front()._isSoldOut) << "sold on the server too";
    // Just these two kinds appear as a balance on the server, so the amount is compared for them
    // alone; for other goods the sold-out checks have to do.
    if (row->_goods_type == Table_Enums::EItemType::RelicStone ||
        row->_goods_type == Table_Enums::EItemType::Obsidian) {
        const char* asset = row->_goods_type == Table_Enums::EItemType::Obsidian ? "obsidian" : "relic_stone";
        EXPECT_EQ(ServerState()["asset"].value(asset, int64_t{0}) - before, row->_goods_count);
    }
    EXPECT_NE(Raw("/buy_maze_shop_item", {{"maze_shop_item_index", slot._index}}).value("status", 0), 1)
        << "sold out";

    // A free refresh with time left, sent raw, is refused.
    const int64_t gems = ServerAsset("gem");
    EXPECT_NE(Raw("/refresh_maze_shop_items", {{"is_free", 1}}).value("status", 0), 1);
    EXPECT_EQ(ServerAsset("gem"), gems);

    // A second of lifetime left on the server, 0.9 s counted down on the client: the free button.
    ASSERT_TRUE(Seed({{"action", "maze_shop"}, {"state", "stocked"}, {"remain", "1"}}));
    DownloadMaze();
    shop->Refresh();
    // The lifetime runs on during the download, so the last second may already have dropped below
    // 1. The button is therefore compared with the time at this moment, not with a fixed answer.
    EXPECT_EQ(Shown(shop->_gbjReInit), Maze().pShop_RemainTime() >= 1)
        << "the gem button while a whole second is left";
    // Below one whole second the panel changes to the free button and clears its countdown text.
    // Setting the time directly avoids waiting for it.
    Maze().pShop_RemainTime(0.9);
    driver.RunFrames(2);
    ASSERT_TRUE(Shown(shop->_gbjReInit_Free));
    EXPECT_FALSE(Shown(shop->_gbjReInit));
    EXPECT_EQ(shop->_textRemainTime->text(), "");
    const int64_t clientGems = Game().GetGem();
    Press(shop->_gbjReInit_Free.Get());
    // The countdown stood at 0.9, so more than an hour left can only come from a new stock.
    ASSERT_TRUE(RunUntil([&] { return Maze().pShop_RemainTime() > 3600; }));
    Settle();
    EXPECT_EQ(Game().GetGem(), clientGems);
    EXPECT_EQ(ServerAsset("gem"), gems);
    EXPECT_TRUE(Shown(shop->_gbjReInit));
}

TEST_F(MazeRoad, TheRelicStoneVideoGrantsTheTablesStonesAndStartsTheCoolDown) {
    auto* shop = dynamic_cast<UIPanel_Maze_Shop*>(ui->ShowPanel(EUIPanelType::Maze_Shop));
    ASSERT_NE(shop, nullptr);
    driver.RunFrames(2);
    engine::SceneObject* button = shop->gameObject()->Find("BtnADReward_RelicStone");
    EXPECT_EQ(shop->_textADReward_RelicStone->text(), TableManager::GetString(99102398));
    // Client and server balances are recorded separately, so each side has to show the grant by
    // itself.
    const int64_t stones = Game().GetRelicStone();
    const int64_t server = ServerAsset("relic_stone");
    Press(button);
    ASSERT_NE(Box(), nullptr);
    // The literal text fixes the offered amount as the player sees it, while the grant below is
    // compared with the table value.
    EXPECT_EQ(Box()->Messages().front()._msg, "Watch a video to receive 5 relic stones? (5 times a day)");
    Press(Box()->_btnConfirm.Get());
    const int64_t amount = _101_global_value::Value1(101668);
    ASSERT_TRUE(RunUntil([&] { return Game().GetRelicStone() == stones + amount; }));
    Settle();
    EXPECT_EQ(ServerAsset("relic_stone") - server, amount);
    // The cool-down keeps running while frames pass after the grant, hence the tolerance of one
    // second.
    EXPECT_NEAR(Game().GetADRewardRemainTime_RelicStone(),
                static_cast<double>(_101_global_value::Value1(101667)), 1);
    EXPECT_NE(shop->_textADReward_RelicStone->text(), TableManager::GetString(99102398))
        << "the cool-down shows";
}

TEST_F(MazeRoad, StageReportsAreBoundedAndAnsweredOnce) {
    const auto item = Item(0);
    // The roll gives the item its server id, which entering and each report below rely on.
    ASSERT_EQ(AskItem(item), 1);
    // Read before entering, which takes one ticket.
    const int32_t tickets = Maze().pTicket();
    ASSERT_TRUE(Enter());
    EXPECT_EQ(Maze().pTicket(), tickets - 1);
    // Below the maximum now: the full-ticket notice is scheduled.
    Settle();
    std::optional<engine::net::HttpResponse> pushes;
    engine::net::Http().Send(
        server.ControlRequest({{"action", "push_list"}, {"device_id", engine::Device::UniqueId()}}),
        [&](const auto&, const auto& res) { pushes = res; });
    ASSERT_TRUE(RunUntil([&] { return pushes.has_value(); }));
    // Other messages may be scheduled too, so the loop accepts the notice at any position in the
    // list.
    bool scheduled = false;
    const Json push = Json::parse(pushes->body, nullptr, false);
    for (const auto& n : push["push"]["scheduled"])
        scheduled |= n.value("message", "") == TableManager::GetString(99102404);
    EXPECT_TRUE(scheduled) << pushes->body;
    const int32_t limit = static_cast<int32_t>(_101_global_value::Value1(101128));
    // Taken after entering, so the spent ticket is already in it and any further difference would
    // come from the refused reports.
    const Json before = ServerMaze()["record"];
    const int64_t points = ServerAsset("maze_point");
    // Each row is laid over the defaults of Clear. For example, limit + 1 replaces the remaining
    // time of -1, claiming more time than a run can have.
    const struct {
        const char* what;
        Json over;
    } refused[] = {
        {"more time left than the limit", {{"stage_remain_time", limit + 1}}},
        {"the whole limit left at once", {{"stage_remain_time", limit}}},
        {"a sweep of an uncleared maze", {{"stage_remain_time", -1}}},
        {"a fourth reward", {{"reward_index", 3}}},
        {"another crypto", {{"crypto", Maze().pCrypto() + 1}}},
        {"a stage past the current one", {{"stage_index", 1}}},
        {"another item", {{"maze_item_id", item->_serverID + 1}}},
    };
    for (const auto& c : refused) EXPECT_NE(Clear(item, c.over).value("status", 0), 1) << c.what;
    Json after = ServerMaze()["record"];
    // The refill time is left out on both sides, so the comparison covers the rest of the record.
    after.erase("refill_at");
    Json was = before;
    was.erase("refill_at");
    EXPECT_EQ(after, was) << "nothing changed";
    EXPECT_EQ(ServerAsset("maze_point"), points);

    // A sweep of a cleared maze through the client: the relic of slot 0 joins the relics;
    // the same report again gets the same reply and grants nothing more.
    ServerMaze({{"cleared", "1"}});
    const size_t relics = Game().pRelicData().pRelics().size();
    std::optional<int32_t> result, next;
    // Just the result and the next stage index are kept from the callback; the points are checked
    // below against the server's balance and the raw reply.
    client->ClearMaze(item, item->_stage, -1, [&](int32_t r, int32_t n, int32_t, int64_t, int64_t, int64_t) {
        result = r, next = n;
    });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    ASSERT_EQ(*result, 1);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(Game().pRelicData().pRelics().size(), relics + 1);
    const Json first = Clear(item);
    ASSERT_EQ(first.value("status", 0), 1) << first.dump();
    EXPECT_TRUE(first["relic"].is_object());
    EXPECT_EQ(first["next_stage_index"], 1);
    EXPECT_EQ(first["stage_remain_time"], -1);
    EXPECT_EQ(first["point_bonus"], 0) << "no time bonus for a sweep";
    // Measured from before the client's report, so it spans that one and the raw repeat. Matching
    // the points of a single reply shows that the repeat added none.
    const int64_t gained = ServerAsset("maze_point") - points;
    EXPECT_EQ(gained, first["point_base"].get<int64_t>() + first["point_bonus2"].get<int64_t>());
    EXPECT_GT(gained, 0);
    EXPECT_EQ(Clear(item), first);
    EXPECT_EQ(ServerAsset("maze_point") - points, gained) << "granted once";
    // Three equal reports moved the maze on by one stage, from 0 to 1.
    EXPECT_EQ(ServerMaze()["record"]["items"][0]["cur_stage"], 1);
}

TEST_F(MazeRoad, AFailedStageKeepsItsRollAndARetreatRollsStageZeroAnew) {
    // Puts the account at stage 2 of maze 1 directly, so that a return to stage 0 is visible
    // later. The download carries the position to the client's item.
    ServerMaze({{"maze", "1"}, {"stage", "2"}});
    DownloadMaze();
    const auto item = Item(0);
    ASSERT_EQ(item->_stageIndex, 2);
    ASSERT_EQ(AskItem(item), 1);
    const auto rolled = Rewards(*item);
    ASSERT_TRUE(Enter());
    ASSERT_EQ(Raw("/fail_maze", Json::object()).value("status", 0), 1);
    // Failing ends the attempt opened by Enter, so a report for the same item and stage is refused
    // from then on.
    EXPECT_NE(Clear(item, {{"stage_remain_time", 0}}).value("status", 0), 1) << "the attempt is closed";
    // Failing does not use up the roll: asking again for the stage brings back the same four
    // rewards.
    ASSERT_EQ(AskItem(item), 1);
    EXPECT_EQ(Rewards(*item), rolled);

    std::optional<int32_t> status;
    client->RetreatMaze(item, [&](int32_t s) { status = s; });
    ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
    ASSERT_EQ(*status, 1);
    // Retreating resets the index and also puts a stage on the item, with no separate request for
    // the roll. The table row is compared so that a leftover stage 2 would be noticed.
    EXPECT_EQ(item->_stageIndex, 0);
    ASSERT_NE(item->_stage, nullptr);
    EXPECT_EQ(item->_stage->_tableInfo, Maze().pMazeStageInfos().at(1)[0]);
    EXPECT_EQ(ServerMaze()["record"]["items"][0]["cur_stage"], 0);
}

}  // namespace
