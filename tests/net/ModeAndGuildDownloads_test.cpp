// The mine, maze, maze shop, exchange shop and guild downloads of the title sequence:
// over the scripted transport, then against the devserver with its account controls.
#include <algorithm>

#include "core/BuildSettings.h"
#include "engine/net/Http.h"
#include "engine/platform/Device.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerRoad.h"
#include "guild/GuildData.h"
#include "modes/maze/MazeData.h"
#include "modes/mine/MineData.h"
#include "net/WebClientTestFixture.h"
#include "state/ChannelData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "state/SyncData.h"
#include "tables/DBGlobalValues.h"
#include "tables/_101_global_value.h"
#include "tables/_104_enemy.h"
#include "tables/_117_contents_maze.h"
#include "tables/_118_contents_maze_stage.h"
#include "tables/_124_mine_level.h"
#include "tables/_126_maze_shop.h"

using engine::net::ScriptedReply;
using Table_Enums::EItemType;
using Table_Enums::EOption_Grade;

namespace {

// Both fixtures run this in SetUp before GameData::Init. The tests also read these tables directly
// to work out expected values, so a table used by a new assertion has to be added here.
void LoadDownloadTables() {
    using namespace testing_support;
    LoadBuiltTable<_101_global_value_Loader>();
    LoadBuiltTable<_104_enemy_Loader>();
    LoadBuiltTable<_117_contents_maze_Loader>();
    LoadBuiltTable<_118_contents_maze_stage_Loader>();
    LoadBuiltTable<_124_mine_level_Loader>();
    LoadBuiltTable<_126_maze_shop_Loader>();
}

// Dereferences the row without a null check, so the global value table must already be loaded.
// Call it from a test body, not from a static initializer.
int64_t RefreshPrice() {
    return _101_global_value::GetItem(101418)->_value1;
}

// cur_ticket_refresh_time is time already elapsed: 600 of a 3600 cycle must be stored as 3000
// remaining. damage_best is too large for 32 bits, so it also checks that the value is carried at
// 64 bits.
constexpr const char* kMineReply = R"({"status":1,"cur_ticket_refresh_time":600,"mine_info":{
    "cur_day_crypto":77,"ticket":2,"ticket_max":5,"ticket_refresh_time_cycle":3600,
    "mine_data_key":7,"mine_hp":0,"damage_best":123456789012,"damage_day":4000,"crypto":91}})";

// The shop slots are deliberately out of order. item_3 is 0, so item_4 behind it must be dropped
// although it names real goods. item_1 carries no soldout flag, which has to read as not sold out.
// Maze 99 is not in the table, and the first maze is not mentioned at all.
constexpr const char* kMazeReply = R"({"status":1,"cur_ticket_refresh_time":600,
    "maze_info":{"ticket":2,"ticket_max":5,"ticket_refresh_time_cycle":1800,"crypto":44,"clear_item_data_id":1},
    "maze_items":[{"maze_data_key":2,"cur_stage":3,"reward_type_0":9,"reward_grade_0":2,
                   "reward_type_1":8,"reward_grade_1":3,"reward_type_2":0,"reward_grade_2":0,
                   "reward_type_3":0,"reward_grade_3":0,"reward_type_4":0,"reward_grade_4":0},
                  {"maze_data_key":99,"cur_stage":4,"reward_type_0":0,"reward_grade_0":0,
                   "reward_type_1":0,"reward_grade_1":0,"reward_type_2":0,"reward_grade_2":0,
                   "reward_type_3":0,"reward_grade_3":0,"reward_type_4":0,"reward_grade_4":0}],
    "maze_shop":{"remain_time":5000,"item_0":126005,"item_0_soldout":true,"item_1":126001,
                 "item_2":126003,"item_2_soldout":false,"item_3":0,"item_4":126002}})";

// Two slots ended by a zero, with the goods that sort first placed in the second slot. It holds no
// gem figure, so any change in gems after this reply is the client's own calculation.
constexpr const char* kShopItemReply = R"({"status":1,"maze_shop_item":{"remain_time":21600,
    "item_0":126002,"item_1":126001,"item_2":0}})";

}  // namespace

class ModeAndGuildDownloadsTest : public testing_support::WebClientTest {
protected:
    // If a table fails to load, the assertion leaves SetUp before Init runs, and the test
    // framework then skips the test body.
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadDownloadTables());
        GameData::Instance().Init(true);
    }

    // Answers the next request with `reply`, runs `send` and the frames.
    void Answer(const std::function<void()>& send, const std::string& reply) {
        // The reply is queued before the request goes out, and the frames afterwards let it
        // arrive. Callers can therefore read the callback's result as soon as this returns, and
        // may capture locals by reference.
        http->Script(ScriptedReply::Ok(reply));
        send();
        Frames(4);
    }

    // Whether the wait layer was asked to show since the last clear.
    bool WaitShown() const {
        // Looks at everything recorded so far, so a test that sends several requests must clear
        // the list between them.
        return std::any_of(waits.begin(), waits.end(), [](const auto& w) { return w.first; });
    }

    GameData& game() { return GameData::Instance(); }
    MineData& mine() { return game().pMineData(); }
    MazeData& maze() { return game().pMazeData(); }
};

TEST_F(ModeAndGuildDownloadsTest, TheMineDownloadStoresTheServersMineAndItsLevel) {
    // The same reply is stored twice, so the totals checked after the loop also show that a
    // repeated download replaces the values and does not add to them.
    for (bool wait : {false, true}) {
        waits.clear();
        std::optional<int32_t> result;
        Answer([&] { client->GetMineInfo([&](int32_t s) { result = s; }, wait); }, kMineReply);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Cmds().back(), "/get_mine");
        EXPECT_EQ(WaitShown(), wait);
    }
    EXPECT_TRUE(mine().pIsAskMineInfo());
    EXPECT_EQ(mine().pDayCrypto(), 77);
    EXPECT_EQ(mine().pTicket(), 2);
    EXPECT_EQ(mine().pTicketMax(), 5);
    // 3600 for the cycle minus the 600 already elapsed.
    EXPECT_DOUBLE_EQ(mine().pTicketRefreshTime(), 3000);
    EXPECT_DOUBLE_EQ(mine().pTicketRefreshTimeMax(), 3600);
    ASSERT_NE(mine().pLevel(), nullptr);
    EXPECT_EQ(mine().pLevel()->_key, 7);
    // 1000000 + 100000 × 6, rounded down to a multiple of 7; "mine_hp" 0 is a fresh level.
    EXPECT_EQ(mine().pLevelHpMax(), 1599997);
    EXPECT_EQ(mine().pLevelHp(), 1599997);
    EXPECT_EQ(mine().pBestDamage(), 123456789012);
    EXPECT_EQ(mine().pDayDamage(), 4000);
    EXPECT_EQ(mine().pCrypto(), 91);
    EXPECT_TRUE(boxes.empty());

    // A reply naming an unknown level is refused whole: the level and its hit points stay.
    std::string reply = kMineReply;
    // The hit points are changed along with the key. If the client skipped the unknown level but
    // still stored the rest, pLevelHp would become 5 and the check below would notice. The lengths
    // 11 and 17 are those of the exact texts searched for, so they must change with them.
    reply.replace(reply.find("\"mine_hp\":0"), 11, "\"mine_hp\":5");
    reply.replace(reply.find("\"mine_data_key\":7"), 17, "\"mine_data_key\":999999");
    Answer([&] { client->GetMineInfo({}, false); }, reply);
    EXPECT_EQ(mine().pLevel()->_key, 7);
    EXPECT_EQ(mine().pLevelHp(), 1599997);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "_124_mine_level not found, key = 999999"));
}

// A failed status reaches the callback (with the box each request's contract names);
// a malformed success is refused whole: the handler-failed box, no callback, nothing kept.
TEST_F(ModeAndGuildDownloadsTest, FailedAndMalformedRepliesChangeNothing) {
    // One row per request, all driven through an int callback so that a single loop can test them.
    struct Case {
        const char* name;
        std::function<void(std::function<void(int32_t)>)> send;
        // Whether a refused status opens the error code box. The mine download here stays silent
        // and leaves the failure to its callback.
        bool errorBox;
        int32_t failedResult;  // what the callback gets for status -7 (0 for false)
        std::string malformed;
    };
    // Adapts requests that report a bool: true becomes 1 and false 0, which is why their
    // failedResult is 0 and not -7. The callback is copied into the adapter, so it stays valid
    // until the reply arrives.
    auto asInt = [](std::function<void(int32_t)> done) { return [done](bool ok) { done(ok ? 1 : 0); }; };
    // Each malformed reply starts with a plausible 9 and then lacks a field or has one of the
    // wrong type. A handler that stored values while still reading would leave that 9 behind. The
    // guild reply fails for want of join_request_guild_ids: a record with just a guild_id is
    // accepted later in this file when that array is present.
    const std::vector<Case> cases = {
        {"/get_mine", [&](auto done) { client->GetMineInfo(done, false); }, false, -7,
         R"({"status":1,"cur_ticket_refresh_time":0,"mine_info":{"ticket":9}})"},
        {"/get_maze", [&](auto done) { client->GetMazeInfo(done); }, true, -7,
         R"({"status":1,"cur_ticket_refresh_time":0,"maze_info":{"ticket":9},"maze_items":[]})"},
        {"/get_shop_exchange", [&](auto done) { client->GetShopExchange(asInt(done), false); }, true, 0,
         R"({"status":1,"remain_time_relic_free_box":9,"remain_time_crystal_sword_1":"soon"})"},
        {"/guild_get_player", [&](auto done) { client->Guild_GetPlayer(asInt(done)); }, true, 0,
         R"({"status":1,"player_guild":{"guild_id":9}})"},
    };
    // Takes the one value per feature that the malformed replies try to set to 9. The tuple holds
    // copies, so later changes to the game data do not alter an earlier snapshot.
    // remain_time_relic_free_box is stored under the HonorFreeBox name.
    auto snapshot = [&] {
        return std::tuple{mine().pTicket(), maze().pTicket(), game().pShopExchangeRemainTime_HonorFreeBox(),
                          game().pGuildData().pPlayerGuildId()};
    };
    for (const Case& c : cases) {
        const auto before = snapshot();
        std::optional<int32_t> result;
        Answer([&] { c.send([&](int32_t r) { result = r; }); }, c.malformed);
        EXPECT_EQ(Cmds().back(), c.name);
        // The callback must stay silent at this point, because the request is not over: the box
        // offers to send it again.
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{Text(WebClient::kTextHandlerFailed)}) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;

        // The box's OK sends the request again; this time the server refuses it.
        http->Script(ScriptedReply::Ok(R"({"status":-7})"));
        // The refusal has to be scripted before the press, since pressing sends the request.
        Press();
        Frames(4);
        // The second attempt reports to the callback given to the first, so the client must hold
        // on to it while the box is open.
        EXPECT_EQ(result, c.failedResult) << c.name;
        EXPECT_EQ(roadUI.BoxTexts(),
                  c.errorBox ? std::vector<std::string>{"ERROR CODE : -7"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
        // The next row compares the whole list of boxes, so an error box left from this one would
        // fail it.
        boxes.clear();
    }
}

TEST_F(ModeAndGuildDownloadsTest, TheMazeDownloadStoresTicketsProgressAndTheShopInTableOrder) {
    // The checks below index the second maze.
    ASSERT_GE(_117_contents_maze::_list().size(), 2u);
    std::optional<int32_t> result;
    Answer([&] { client->GetMazeInfo([&](int32_t s) { result = s; }); }, kMazeReply);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(WaitShown()) << "no wait layer";
    EXPECT_EQ(maze().pTicket(), 2);
    EXPECT_EQ(maze().pTicketMax(), 5);
    // 1800 for the cycle minus the 600 already elapsed, as with the mine.
    EXPECT_DOUBLE_EQ(maze().pTicketRefreshTime(), 1200);
    EXPECT_DOUBLE_EQ(maze().pTicketRefreshTimeMax(), 1800);
    EXPECT_EQ(maze().pCrypto(), 44);
    EXPECT_EQ(maze().pClearItemKey(), 1);

    // The maze of key 2 moved on; the first maze and the unknown key 99 change nothing.
    ASSERT_EQ(maze().pItems().size(), _117_contents_maze::_list().size());
    // Items follow the maze table, not the reply: key 2 comes first in the reply but is found at
    // index 1.
    const auto& first = *maze().pItems()[0];
    const auto& second = *maze().pItems()[1];
    EXPECT_EQ(first._stageIndex, 0);
    EXPECT_EQ(second._tableInfo->_key, 2);
    EXPECT_EQ(second._stageIndex, 3);
    // Stops the test before the indexing below can run past the end.
    ASSERT_GE(second._rewards.size(), 5u);
    EXPECT_EQ(second._rewards[0], (MazeData::Reward{EItemType::RelicStone, EOption_Grade::Magic}));
    EXPECT_EQ(second._rewards[1], (MazeData::Reward{EItemType::Relic, EOption_Grade::Rare}));
    EXPECT_EQ(second._rewards[2], (MazeData::Reward{EItemType::None, EOption_Grade::None}));

    // Slots up to the first empty one, sorted by the goods' order; slot numbers kept.
    EXPECT_DOUBLE_EQ(maze().pShop_RemainTime(), 5000);
    std::vector<std::tuple<int32_t, int32_t, bool>> slots;
    // Flattened to slot number, goods key and sold-out flag so the whole shop is compared at once.
    // Slot 0 holds 126005 and ends up last, yet keeps its number 0; 126002 is missing because it
    // came after the empty slot.
    for (const auto& s : maze().pShopItems()) slots.emplace_back(s._index, s._key, s._isSoldOut);
    EXPECT_EQ(slots, (std::vector<std::tuple<int32_t, int32_t, bool>>{
                         {1, 126001, false}, {2, 126003, false}, {0, 126005, true}}));

    // A shop with a null lifetime empties the slots and keeps the timer; items that are
    // not an array count as none.
    Answer([&] { client->GetMazeInfo({}); },
           R"({"status":1,"cur_ticket_refresh_time":0,"maze_info":{"ticket":4,"ticket_max":5,
               "ticket_refresh_time_cycle":1800,"crypto":44,"clear_item_data_id":1},"maze_items":{},
               "maze_shop":{"remain_time":null}})");
    // The new ticket count proves that this reply was accepted, so the unchanged stage and timer
    // below are not simply the result of a refused download.
    EXPECT_EQ(maze().pTicket(), 4);
    EXPECT_EQ(maze().pItems()[1]->_stageIndex, 3);
    EXPECT_TRUE(maze().pShopItems().empty());
    EXPECT_DOUBLE_EQ(maze().pShop_RemainTime(), 5000);
}

TEST_F(ModeAndGuildDownloadsTest, TheMazeShopRefreshSendsIsFreeAndAPaidOneCostsTheTablesGems) {
    struct Case {
        bool isFree;
        int64_t spent;
    };
    // The free round must cost nothing and the paid one the table's price. The price is read here,
    // after SetUp has loaded the table.
    for (const Case& c : {Case{true, 0}, Case{false, RefreshPrice()}}) {
        game().SetGem(100);
        // Clears the shop before each round, so the two slots found afterwards must come from this
        // round's reply.
        maze().RefreshMazeShopProducts({});
        std::optional<int32_t> result;
        Answer([&] { client->RefreshMazeShopItems(c.isFree, true, [&](int32_t s) { result = s; }); },
               kShopItemReply);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Cmds().back(), "/refresh_maze_shop_items");
        // Read back from the request actually sent, where the flag travels as 1 or 0.
        EXPECT_EQ(Opened(http->Sent().back())["is_free"], c.isFree ? 1 : 0);
        ASSERT_EQ(maze().pShopItems().size(), 2u);
        // 126001 arrives in slot 1 but sorts ahead of 126002 from slot 0.
        EXPECT_EQ(maze().pShopItems()[0]._key, 126001);
        EXPECT_DOUBLE_EQ(maze().pShop_RemainTime(), 21600);
        EXPECT_EQ(game().GetGem(), 100 - c.spent) << c.isFree;
    }
}

TEST_F(ModeAndGuildDownloadsTest, AFailedMazeShopRefreshKeepsTheShopAndTheGems) {
    // Stocks the shop with three slots, the count that must survive every failure below.
    Answer([&] { client->GetMazeInfo({}); }, kMazeReply);
    game().SetGem(100);
    // The flag decides just whether the box opens; the callback gets the server's status either
    // way.
    for (bool isErrMsg : {true, false}) {
        boxes.clear();
        std::optional<int32_t> result;
        Answer([&] { client->RefreshMazeShopItems(false, isErrMsg, [&](int32_t s) { result = s; }); },
               R"({"status":-119007001})");
        EXPECT_EQ(result, -119007001);
        EXPECT_EQ(roadUI.BoxTexts(), isErrMsg ? std::vector<std::string>{"ERROR CODE : -119007001"}
                                              : std::vector<std::string>{});
        EXPECT_EQ(maze().pShopItems().size(), 3u);
        EXPECT_EQ(game().GetGem(), 100);
    }

    // A flush the server refuses stops the refresh before it is sent.
    boxes.clear();
    // Baseline for showing that the flush goes out and the refresh does not.
    const size_t sent = SentCount();
    // Leaves an unsent change behind. The refresh has to flush it first, so the scripted refusal
    // answers /sync_infos and not the shop request.
    game().pSyncData().AddGold(10);
    std::optional<int32_t> result;
    Answer([&] { client->RefreshMazeShopItems(true, false, [&](int32_t s) { result = s; }); },
           R"({"status":-101001001})");
    // The caller gets the client's own -50; the server's code appears in the box text instead.
    EXPECT_EQ(result, -50);
    EXPECT_EQ(Cmds().back(), "/sync_infos");
    EXPECT_EQ(SentCount(), sent + 1);
    // These boxes open even though isErrMsg is false, because they belong to the failed flush and
    // not to the refresh.
    EXPECT_EQ(roadUI.BoxTexts(),
              (std::vector<std::string>{Text(WebClient::kTextSyncFailed),
                                        Text(WebClient::kTextSyncFailedFirst) + " (-101001001)"}));
    EXPECT_EQ(maze().pShopItems().size(), 3u);
}

TEST_F(ModeAndGuildDownloadsTest, TheExchangeShopAndGuildDownloadsStoreTheirRecords) {
    std::optional<bool> ok;
    Answer([&] { client->GetShopExchange([&](bool r) { ok = r; }, true); },
           R"({"status":1,"remain_time_relic_free_box":120,"remain_time_crystal_sword_1":0})");
    EXPECT_EQ(ok, true);
    EXPECT_TRUE(WaitShown());
    EXPECT_DOUBLE_EQ(game().pShopExchangeRemainTime_HonorFreeBox(), 120);
    EXPECT_DOUBLE_EQ(game().pShopExchangeRemainTime_CrystalSword_1(), 0);

    // Without the reset, the result of the exchange shop download would satisfy the check on the
    // guild download.
    ok.reset();
    Answer([&] { client->Guild_GetPlayer([&](bool r) { ok = r; }); },
           R"({"status":1,"player_guild":{"guild_id":31,"guild_exp":500,"guild_box_exp_day":20,
               "guild_box_exp":70,"passed_login_time":15,"remain_attendance_time":-1},
               "join_request_guild_ids":[{"guild_id":4},{"guild_id":8}]})");
    EXPECT_EQ(ok, true);
    const GuildData& guild = game().pGuildData();
    EXPECT_EQ(guild.pPlayerGuildId(), 31);
    EXPECT_EQ(guild._playerGuildName, "") << "an absent name reads as empty";
    EXPECT_EQ(guild._guildExp, 500);
    EXPECT_EQ(guild._onedayGuildExp, 20);
    EXPECT_EQ(guild._guildboxexp, 70);
    EXPECT_DOUBLE_EQ(guild._passedLoginTime, 15);
    // The negative time is kept as sent and not raised to zero.
    EXPECT_DOUBLE_EQ(guild.pRemainAttendanceTime(), -1);
    // The reply lists objects with one id each; the stored form is the plain ids in the same
    // order.
    EXPECT_EQ(guild._join_RequestGuildIds, (std::vector<int32_t>{4, 8}));
    EXPECT_TRUE(boxes.empty());

    // A negative guild id is kept but shown as the server's fault.
    Answer([&] { client->Guild_GetPlayer({}); },
           R"({"status":1,"player_guild":{"guild_id":-2},"join_request_guild_ids":[]})");
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{GuildData::kNegativeGuildId});
    // The empty array replaces the 4 and 8 stored by the previous download.
    EXPECT_TRUE(game().pGuildData()._join_RequestGuildIds.empty());
}

// ---- against the devserver

class ModeAndGuildDownloadsServerTest : public testing_support::DevServerRoadTest {
protected:
    // Same order as the scripted fixture: tables first, then GameData.
    void SetUp() override {
        DevServerRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadDownloadTables());
        GameData::Instance().Init(true);
    }

    // A control action; the HTTP status and body.
    std::pair<int, std::string> Control(engine::net::FormFields form) {
        // Goes straight through Http and not through WebClient, so a refused control shows up as a
        // plain status and opens no box.
        std::optional<std::pair<int, std::string>> got;
        engine::net::Http().Send(
            server.ControlRequest(std::move(form)),
            [&](const auto&, const engine::net::HttpResponse& res) { got.emplace(res.status, res.body); });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        // If no answer came, the status is 0. It matches neither the 200 nor the 400 the callers
        // expect, and they can still read the pair.
        return got.value_or(std::pair{0, std::string()});
    }
    // A fatal assertion leaves just this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void ControlOk(engine::net::FormFields form) {
        auto [status, body] = Control(form);
        ASSERT_EQ(status, 200) << body;
    }
    // This device's account.
    engine::net::FormFields Me(engine::net::FormFields form) {
        // Names the account by device id. Controls that pass a player_id, or another device's id,
        // are called without this helper.
        form.emplace_back("device_id", engine::Device::UniqueId());
        return form;
    }

    void LoadChannel() {
        // This request takes no callback, so its completion is found by polling the loaded flag.
        client->GetChannelData();
        ASSERT_TRUE(RunUntil([&] { return client->IsChannelServerDataLoaded(); }));
    }
    // The order matters: the channel data must be loaded before a server is selected, and the
    // server selected before the login.
    void SelectAndLogin() {
        ASSERT_NO_FATAL_FAILURE(LoadChannel());
        ASSERT_TRUE(client->SelectServer(1));
        std::optional<bool> login;
        client->Login([&](bool ok, int64_t id, int32_t, int32_t) {
            login = ok;
            // Kept because a test that restarts the sync data has to pass this id to ClearInfos.
            loginSyncId = id;
        });
        // Two separate checks, so a login that never answers is told apart from one that was
        // refused.
        ASSERT_TRUE(RunUntil([&] { return login.has_value(); }));
        ASSERT_TRUE(*login);
    }

    // Turns a callback request into a return value by running frames until it answers. T must be
    // given explicitly, as it cannot be deduced from the lambda. On a timeout it returns 0 or
    // false, but RunUntil's expectation has already failed by then, so a genuine status 0 is not
    // confused with silence.
    template <class T, class Send>
    T Wait(Send send) {
        std::optional<T> got;
        send([&](T r) { got = r; });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        return got.value_or(T{});
    }
    // Separate from Wait because this callback has two values. A blocked account still downloads
    // successfully and yields true, true; a timeout yields false, false.
    std::pair<bool, bool> DownloadPlayer() {
        std::optional<std::pair<bool, bool>> got;
        client->GetPlayer([&](bool ok, bool blocked) { got.emplace(ok, blocked); });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        return got.value_or(std::pair{false, false});
    }

    GameData& game() { return GameData::Instance(); }
    int64_t loginSyncId = 0;
};

TEST_F(ModeAndGuildDownloadsServerTest, AFreshAccountDownloadsEachFeatureAndAgreesWithTheServer) {
    ASSERT_NO_FATAL_FAILURE(SelectAndLogin());
    ASSERT_EQ(DownloadPlayer(), std::pair(true, false));
    const int64_t gems = game().GetGem();
    // Makes sure the account can afford the paid refresh below; otherwise the later failures would
    // be misleading.
    ASSERT_GE(gems, RefreshPrice());

    EXPECT_EQ(Wait<int32_t>([&](auto done) { client->GetMineInfo(done, false); }), 1);
    const MineData& mine = game().pMineData();
    // Row 101271 supplies both checks: a new account starts with its tickets full.
    EXPECT_EQ(mine.pTicket(), _101_global_value::GetItem(101271)->_value1);
    EXPECT_EQ(mine.pTicketMax(), _101_global_value::GetItem(101271)->_value1);
    EXPECT_DOUBLE_EQ(mine.pTicketRefreshTimeMax(), _101_global_value::GetItem(101270)->_value1);
    ASSERT_NE(mine.pLevel(), nullptr);
    EXPECT_EQ(mine.pLevel()->_key, 1);
    EXPECT_EQ(mine.pLevelHp(), mine.pLevelHpMax());

    // A new account's maze shop is empty until the first, free, refresh.
    EXPECT_EQ(Wait<int32_t>([&](auto done) { client->GetMazeInfo(done); }), 1);
    // A reference to the live data, so every later maze request in this test shows through it.
    const MazeData& maze = game().pMazeData();
    EXPECT_EQ(maze.pTicket(), _101_global_value::GetItem(101121)->_value1);
    EXPECT_DOUBLE_EQ(maze.pTicketRefreshTimeMax(), _101_global_value::GetItem(101120)->_value1);
    EXPECT_EQ(maze.pClearItemKey(), 0);
    EXPECT_TRUE(maze.pShopItems().empty());
    EXPECT_EQ(Wait<int32_t>([&](auto done) { client->RefreshMazeShopItems(true, false, done); }), 1);
    ASSERT_FALSE(maze.pShopItems().empty());
    for (size_t i = 0; i < maze.pShopItems().size(); ++i) {
        const auto* row = _126_maze_shop::GetItem(maze.pShopItems()[i]._key);
        // Must be fatal, since the row is dereferenced below.
        ASSERT_NE(row, nullptr) << "the server offers bundled goods";
        if (i > 0) {
            // Neighbours may share the same order value, hence less or equal.
            EXPECT_LE(_126_maze_shop::GetItem(maze.pShopItems()[i - 1]._key)->_order, row->_order);
        }
    }
    EXPECT_GT(maze.pShop_RemainTime(), 0);
    EXPECT_EQ(game().GetGem(), gems);

    // A second free refresh of a stocked shop is refused; a paid one costs what the tables say.
    EXPECT_EQ(Wait<int32_t>([&](auto done) { client->RefreshMazeShopItems(true, true, done); }), -119007002);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -119007002"});
    // Copied as a value, because the paid refresh changes the list that the reference looks at.
    const int32_t firstGoods = maze.pShopItems()[0]._key;
    EXPECT_EQ(Wait<int32_t>([&](auto done) { client->RefreshMazeShopItems(false, true, done); }), 1);
    EXPECT_EQ(game().GetGem(), gems - RefreshPrice());
    EXPECT_NE(maze.pShopItems()[0]._key, firstGoods) << "a refresh rolls other goods";

    EXPECT_EQ(Wait<bool>([&](auto done) { client->GetShopExchange(done, false); }), true);
    EXPECT_DOUBLE_EQ(game().pShopExchangeRemainTime_HonorFreeBox(), 0);
    EXPECT_DOUBLE_EQ(game().pShopExchangeRemainTime_CrystalSword_1(), 0);
    EXPECT_EQ(Wait<bool>([&](auto done) { client->Guild_GetPlayer(done); }), true);
    // Zero stands for an account without a guild.
    EXPECT_EQ(game().pGuildData().pPlayerGuildId(), 0);
    EXPECT_TRUE(game().pGuildData()._join_RequestGuildIds.empty());

    // The server kept the paid refresh's price.
    game().SetGem(-1);
    ASSERT_EQ(DownloadPlayer(), std::pair(true, false));
    EXPECT_EQ(game().GetGem(), gems - RefreshPrice());
    // The refused free refresh opened the one box; nothing after it may add another.
    EXPECT_EQ(roadUI.BoxTexts().size(), 1u);
}

TEST_F(ModeAndGuildDownloadsServerTest, TheChannelConfigurationCarriesEveryKeyTheTitleReads) {
    ASSERT_NO_FATAL_FAILURE(LoadChannel());
    const ChannelData& channel = *GlobalData::Instance()._channel_data;
    std::vector<std::string> keys = {"maintenance",   "version_aos", "version_ios", "marketurl_aos",
                                     "marketurl_ios", "notice_to",   "tester"};
    // Two keys for each of 13 languages plus the 7 above make 33 keys to find.
    for (const char* s : {"ko", "en", "jp", "de", "chs", "cht", "vn", "th", "ru", "it", "fr", "es", "pt"}) {
        keys.push_back(std::string("notice_") + s);
        keys.push_back(std::string("maintenance_msg_") + s);
    }
    // Checks that the key is present, whatever its value.
    for (const auto& key : keys) EXPECT_TRUE(channel.GetConfigValue(key)) << key;
    EXPECT_FALSE(channel.IsUse("maintenance"));
    EXPECT_TRUE(engine::time::Parse(*channel.GetConfigValue("notice_to"), "yyyy-MM-dd HH:mm:ss"));
    EXPECT_FALSE(channel.IsTester_InChannel());
}

TEST_F(ModeAndGuildDownloadsServerTest, ChannelControlsSetAnyKeyAndAddTesters) {
    // All controls run before the channel is loaded, because the checks read the downloaded copy.
    ASSERT_NO_FATAL_FAILURE(
        ControlOk({{"action", "channel_config"}, {"key", "maintenance"}, {"value", "true"}}));
    // The comma is intentional: the value must come back in one piece.
    ASSERT_NO_FATAL_FAILURE(
        ControlOk({{"action", "channel_config"}, {"key", "notice_en"}, {"value", "Sale, today only"}}));
    ASSERT_NO_FATAL_FAILURE(ControlOk({{"action", "tester"}, {"device_id", "other-device"}}));
    ASSERT_NO_FATAL_FAILURE(ControlOk({{"action", "tester"}, {"device_id", "gone-device"}}));
    ASSERT_NO_FATAL_FAILURE(ControlOk({{"action", "tester"}, {"device_id", "gone-device"}, {"remove", "1"}}));
    ASSERT_NO_FATAL_FAILURE(ControlOk(Me({{"action", "tester"}})));
    // Adding this device a second time must succeed without listing it twice.
    ASSERT_NO_FATAL_FAILURE(ControlOk(Me({{"action", "tester"}})));
    // Refused because no value is given.
    EXPECT_EQ(Control({{"action", "channel_config"}, {"key", "notice_en"}}).first, 400);
    // The tester list is joined with commas, so an id containing one would read back as two
    // devices.
    EXPECT_EQ(Control({{"action", "tester"}, {"device_id", "a,b"}}).first, 400);

    ASSERT_NO_FATAL_FAILURE(LoadChannel());
    const ChannelData& channel = *GlobalData::Instance()._channel_data;
    EXPECT_TRUE(channel.IsUse("maintenance"));
    EXPECT_EQ(channel.GetConfigValue("notice_en"), "Sale, today only");
    EXPECT_TRUE(channel.IsTester_InChannel());
    // The exact text covers three things at once: testers stay in the order added, the removed
    // device is gone and the repeated one appears once.
    EXPECT_EQ(channel.GetConfigValue("tester"), "other-device," + engine::Device::UniqueId());
}

TEST_F(ModeAndGuildDownloadsServerTest, AccountControlsPutTheAccountIntoTheTitlesBranches) {
    ASSERT_NO_FATAL_FAILURE(SelectAndLogin());
    // AgreeTerms reports a status, so the lambda reduces it to whether that status was 1.
    EXPECT_EQ(Wait<bool>([&](auto done) { client->AgreeTerms([done](int32_t s) { done(s == 1); }); }), true);
    std::optional<bool> named;
    client->SetPlayerName("Hero07", [&](bool ok, const std::string&) { named = ok; });
    ASSERT_TRUE(RunUntil([&] { return named.has_value(); }));
    // Downloads again so that the name and the agreement are checked as the server stored them.
    ASSERT_EQ(DownloadPlayer(), std::pair(true, false));
    EXPECT_EQ(game().GetPlayerName(), "Hero07");
    EXPECT_TRUE(game().pIsAgreeTerms());
    // Every server value of the rebirth tiers, switches and languages, the guild on.
    for (int32_t id = 1; id <= 19; ++id) EXPECT_EQ(DBGlobalValues::_dic().count(id), 1u) << id;
    // Value 12 is the guild switch, which the guild_switch control turns off further down.
    EXPECT_TRUE(DBGlobalValues::IsOn(12));
    // The rebirth tiers and the tournament switch are the build's settings.
    for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 11}) {
        const auto setting = BuildSettings::Integer("devserver.server_value." + std::to_string(id));
        // Fatal, because the setting is dereferenced on the next line.
        ASSERT_TRUE(setting) << id;
        EXPECT_EQ(DBGlobalValues::GetValue(id), *setting) << id;
    }

    ASSERT_NO_FATAL_FAILURE(ControlOk(Me({{"action", "terms_pending"}})));
    ASSERT_NO_FATAL_FAILURE(ControlOk(Me({{"action", "guild_switch"}, {"value", "0"}})));
    // The controls change the server's account; the client sees it after another download. The
    // name must survive, as just the terms and the switch were touched.
    ASSERT_EQ(DownloadPlayer(), std::pair(true, false));
    EXPECT_EQ(game().GetPlayerName(), "Hero07");
    EXPECT_FALSE(game().pIsAgreeTerms());
    EXPECT_EQ(DBGlobalValues::GetValue(12), 0);

    ASSERT_NO_FATAL_FAILURE(
        ControlOk({{"action", "account_new"}, {"player_id", std::to_string(game().GetPlayerID())}}));
    // The reset account is downloaded without a new login, so the reset must leave the current
    // session usable.
    ASSERT_EQ(DownloadPlayer(), std::pair(true, false));
    EXPECT_EQ(game().GetPlayerName(), "");
    EXPECT_FALSE(game().pIsAgreeTerms());
    // No account has this player id.
    EXPECT_EQ(Control({{"action", "account_new"}, {"player_id", "424242"}}).first, 400);
    EXPECT_EQ(Control({{"action", "guild_switch"}}).first, 400);

    // The maze shop stocked and emptied.
    ASSERT_NO_FATAL_FAILURE(ControlOk(Me({{"action", "maze_shop"}, {"state", "stocked"}})));
    EXPECT_EQ(Wait<int32_t>([&](auto done) { client->GetMazeInfo(done); }), 1);
    EXPECT_FALSE(game().pMazeData().pShopItems().empty());
    ASSERT_NO_FATAL_FAILURE(ControlOk(Me({{"action", "maze_shop"}, {"state", "empty"}})));
    EXPECT_EQ(Wait<int32_t>([&](auto done) { client->GetMazeInfo(done); }), 1);
    EXPECT_TRUE(game().pMazeData().pShopItems().empty());
    // States other than the two used above are refused, shown here with one example.
    EXPECT_EQ(Control(Me({{"action", "maze_shop"}, {"state", "full"}})).first, 400);

    // Blocked: the sync refuses with the blocked code and the download says so.
    ASSERT_NO_FATAL_FAILURE(ControlOk(Me({{"action", "account_blocked"}})));
    SyncData& sync = game().pSyncData();
    // Starts the sync data afresh from the login's id, then adds gold so that there is something
    // to send.
    sync.ClearInfos(loginSyncId);
    sync.AddGold(10);
    EXPECT_EQ(Wait<int32_t>([&](auto done) { client->SyncInfos(done, false); }), -101001099);
    // The download itself succeeds; the second value is what carries the block.
    EXPECT_EQ(DownloadPlayer(), std::pair(true, true));
    // The same action with value 0 lifts the block.
    ASSERT_NO_FATAL_FAILURE(ControlOk(Me({{"action", "account_blocked"}, {"value", "0"}})));
    EXPECT_EQ(Wait<int32_t>([&](auto done) { client->SyncInfos(done, false); }), 1);
    EXPECT_EQ(DownloadPlayer(), std::pair(true, false));
    EXPECT_TRUE(roadUI.boxes.empty());
}

TEST_F(ModeAndGuildDownloadsServerTest, AGameStatusFaultAnswersExactlyThatStatus) {
    ASSERT_NO_FATAL_FAILURE(SelectAndLogin());
    // Zero is included because it is neither success nor a negative error, and must still reach
    // the callback unchanged.
    for (const char* status : {"-3", "-110002003", "0"}) {
        ASSERT_NO_FATAL_FAILURE(ControlOk({{"action", "fail"},
                                           {"key", "/get_mine"},
                                           {"mode", "status"},
                                           {"status", status},
                                           {"count", "1"}}));
        EXPECT_EQ(Wait<int32_t>([&](auto done) { client->GetMineInfo(done, false); }), std::stoi(status));
    }
    // The whole body, for a game status and for an HTTP-like number asked as a game status.
    for (auto [mode, status] : {std::pair{"status", -3}, std::pair{"game_status", 500}}) {
        ASSERT_NO_FATAL_FAILURE(ControlOk({{"action", "fail"},
                                           {"key", "/servers"},
                                           {"mode", mode},
                                           {"status", std::to_string(status)},
                                           {"count", "1"}}));
        std::optional<engine::net::HttpResponse> got;
        engine::net::HttpRequest r;
        // Sent without WebClient, because the check needs the raw HTTP status and body.
        r.url = server.BaseUrl() + "/servers";
        engine::net::Http().Send(std::move(r),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
        // The fault lives in the body while HTTP itself succeeds, even when the number asked for
        // is 500.
        EXPECT_EQ(got->status, 200) << mode;
        EXPECT_EQ(engine::json::Parse(got->body).value(), (engine::json::Json{{"status", status}})) << mode;
    }
    // Each fault was used once.
    EXPECT_EQ(Wait<int32_t>([&](auto done) { client->GetMineInfo(done, false); }), 1);
    EXPECT_TRUE(roadUI.boxes.empty());
}
