// The per-feature downloads of the title sequence: quests, the new-user event,
// weapons, relics and the lab shop renewal, over the scripted transport and once
// over real HTTP against the devserver.
#include <functional>
#include <optional>

#include "WebClientTestFixture.h"
#include "engine/net/Http.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerRoad.h"
#include "progression/AbilityData.h"
#include "quests/QuestData.h"
#include "relics/RelicData.h"
#include "relics/WeaponAbilityData.h"
#include "shop/ShopRecords.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/_101_global_value.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_114_lab_Shop.h"
#include "tables/_120_relic.h"
#include "tables/_122_relic_option.h"
#include "tables/_127_quest.h"
#include "tables/_139_ability.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace {

using engine::net::ScriptedReply;
using EQuestGroup = Table_Enums::EQuestGroup;

void LoadContentTables() {
    using namespace testing_support;
    LoadBuiltTable<_101_global_value_Loader>();
    LoadBuiltTable<_102_normal_weapon_Loader>();
    LoadBuiltTable<_103_ego_weapon_Loader>();
    LoadBuiltTable<_114_lab_Shop_Loader>();
    LoadBuiltTable<_120_relic_Loader>();
    LoadBuiltTable<_122_relic_option_Loader>();
    LoadBuiltTable<_127_quest_Loader>();
    LoadBuiltTable<_139_ability_Loader>();
}

GameData& Game() {
    return GameData::Instance();
}

class TitleDownloadsTest : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadContentTables());
        Game().Init(true);
    }

    // Runs until the callback reports, for at most a few frames.
    template <class T>
    std::optional<T> Await(std::optional<T>& result) {
        for (int i = 0; i < 10 && !result; ++i) Frames(1);
        return result;
    }
};

// --- quests

constexpr const char* kQuestReply = R"({"status":1,
    "quest":{"daily_date_crypto":11,"weekly_date_crypto":22,"passed_time_daily":400,"passed_time_weekly":9000},
    "dailys":[{"data_key":127001,"progress":0,"taken":false},
              {"data_key":127003,"progress":99,"taken":false},
              {"data_key":127004,"progress":3,"taken":true},
              {"data_key":999999,"progress":1,"taken":false}],
    "weeklys":[{"data_key":127002,"progress":0,"taken":false}],
    "achievements":[{"data_key":127014,"taken_level":2,"progress":500},
                    {"data_key":127015,"taken_level":0,"progress":5}]})";

TEST_F(TitleDownloadsTest, QuestDownloadFillsTheGroupsAndLaysUnsentProgressOverIt) {
    // Unsent progress of the same day, of an older day (token 5) and of no day.
    SyncData& sync = Game().pSyncData();
    sync.AddQuestProgress(EQuestGroup::Daily, 127004, 4);
    auto* open = sync.GetLastSyncInfo();
    ASSERT_NE(open, nullptr);
    open->_questDateDailyCrypto = 11;
    open->_questDateWeeklyCrypto = 5;
    open->_questWeekly = {127002, 1};
    open->_questAchievement = {127015, 7};

    http->Script(ScriptedReply::Ok(kQuestReply));
    std::optional<int32_t> status;
    client->GetQuestInfo([&](int32_t s) { status = s; }, false);
    ASSERT_EQ(Await(status), 1);

    const QuestData& quests = Game().pQuestData();
    ASSERT_TRUE(quests.GetIsInit());
    EXPECT_EQ(quests.pDateDailyCrypto(), 11);
    EXPECT_EQ(quests.pDateWeeklyCrypto(), 22);
    EXPECT_DOUBLE_EQ(quests.pRemainTime_Daily(), 86400 - 400);
    EXPECT_DOUBLE_EQ(quests.pRemainTime_weekly(), 604800 - 9000);
    const auto* daily = quests.GetRepeatQuests(EQuestGroup::Daily);
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->size(), 2u) << "the complete-all quest is kept apart and the unknown key skipped";
    EXPECT_EQ((*daily)[0]->_progress, 10) << "capped at the condition";
    EXPECT_EQ((*daily)[1]->_progress, 7) << "3 from the server and 4 not yet sent";
    EXPECT_TRUE((*daily)[1]->_isTaken);
    ASSERT_NE(quests.GetRepeatQuestComplete(EQuestGroup::Daily), nullptr);
    EXPECT_EQ(quests.GetRepeatQuestComplete(EQuestGroup::Daily)->_tableInfo->_key, 127001);
    ASSERT_NE(quests.GetRepeatQuestComplete(EQuestGroup::Weekly), nullptr);
    EXPECT_TRUE(quests.GetRepeatQuests(EQuestGroup::Weekly)->empty());
    ASSERT_EQ(quests.pAchievements().size(), 2u);
    EXPECT_EQ(quests.pAchievements()[0]->_progress, 200) << "cut to the last level's target";
    EXPECT_EQ(quests.pAchievements()[0]->_takenLevel, 2);
    EXPECT_EQ(quests.pAchievements()[1]->_progress, 12) << "5 from the server and 7 not yet sent";
    EXPECT_TRUE(quests.pIsAbleToTakeReward()) << "quest 127003 is done and not taken";

    // The batch of another week takes this week's token and forgets its progress.
    EXPECT_EQ(sync.pSyncInfos().back()._questDateWeeklyCrypto, 22);
    EXPECT_TRUE(sync.pSyncInfos().back()._questWeekly.empty());
    EXPECT_EQ(sync.pSyncInfos().back()._questDaily, (std::vector<int32_t>{127004, 4}));
    EXPECT_TRUE(boxes.empty());
}

TEST(QuestAchievementTest, LevelTargetsAndTheirEnds) {
    _127_quest::Values row{};
    row._condition = 10;
    row._condition_ratio = 5;
    row._max_lv = 4;
    QuestData::Achievement a{&row, 0, 0};
    EXPECT_EQ(a.GetCondition(), 15);
    EXPECT_EQ(a.GetMaxLevelCondition(), 25);
    a._takenLevel = 3;
    EXPECT_TRUE(a.IsFinish());
    EXPECT_EQ(a.GetCondition(), 25);
    row._max_lv = -1;
    EXPECT_FALSE(a.IsFinish());
    EXPECT_EQ(a.GetMaxLevelCondition(), 2147483647);
    row._condition_ratio = 2000000000;
    EXPECT_EQ(a.GetCondition(), 8000000010) << "a huge ratio is counted in 64 bits instead of wrapping";
}

// --- each download: a refused status and a malformed reply

struct RefusalCase {
    const char* name;
    std::function<void(WebClient&, std::optional<int64_t>&)> start;
    std::string malformed;
    int64_t failedResult;  // what the callback gets for status -7
    bool showsErrorCode;   // the "ERROR CODE : " box for it
    std::function<bool()> unchanged;
};

std::vector<RefusalCase> RefusalCases() {
    auto asBool = [](std::optional<int64_t>& out) { return [&out](bool ok) { out = ok ? 1 : 0; }; };
    return {
        {"quests",
         [](WebClient& c, std::optional<int64_t>& out) {
             c.GetQuestInfo([&out](int32_t s) { out = s; }, false);
         },
         R"({"status":1,"quest":{"daily_date_crypto":1,"weekly_date_crypto":2,"passed_time_daily":0,)"
         R"("passed_time_weekly":0},"dailys":[{"data_key":127003,"progress":1,"taken":0}],)"
         R"("weeklys":[],"achievements":[]})",
         -7, false, [] { return !Game().pQuestData().GetIsInit(); }},
        {"new-user event",
         [asBool](WebClient& c, std::optional<int64_t>& out) { c.GetEventNewUser(asBool(out)); },
         R"({"status":1,"event_newuser":{"day_count":3,"day_reward":1},)"
         R"("event_newuser_data":[{"id":1,"item_id_1":3,"item_count_1":10,"item_id_2":0}]})",
         0, true,
         [] { return Game().pEventNewUser()._day_count == 0 && Game().pEventNewUser()._rewards.empty(); }},
        {"relics", [asBool](WebClient& c, std::optional<int64_t>& out) { c.GetRelics(asBool(out)); },
         R"({"status":1,"relic_slot_max":9,"relics":[{"id":1,"data_key":120001},{"id":"two","data_key":120002}]})",
         0, true,
         [] { return Game().pRelicData().pRelics().empty() && Game().pRelicData().pRelicSlotMax() != 9; }},
        {"lab shop renewal",
         [asBool](WebClient& c, std::optional<int64_t>& out) { c.RefreshLabShopItems(true, asBool(out)); },
         R"({"status":1,"lab_shop_item":{"remain_time":60,"item_0":114301,"item_0_remain":"3"}})", 0, true,
         [] { return Game().pAbilityData().pLabShop_Products().empty(); }},
    };
}

TEST_F(TitleDownloadsTest, ARefusedStatusGivesTheCallbackItsValueAndChangesNothing) {
    for (const auto& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        http->Script(ScriptedReply::Ok(R"({"status":-7})"));
        std::optional<int64_t> result;
        c.start(*client, result);
        ASSERT_EQ(Await(result), c.failedResult);
        if (c.showsErrorCode) {
            ASSERT_EQ(roadUI.BoxTexts(), (std::vector<std::string>{"ERROR CODE : -7"}));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_TRUE(c.unchanged());
    }
}

TEST_F(TitleDownloadsTest, AMalformedReplyIsRefusedWholeBeforeAnythingIsApplied) {
    for (const auto& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        http->Script(ScriptedReply::Ok(c.malformed));
        std::optional<int64_t> result;
        c.start(*client, result);
        Frames(6);
        EXPECT_FALSE(result.has_value()) << "the handler stops before its callback";
        ASSERT_EQ(roadUI.BoxTexts(), (std::vector<std::string>{Text(WebClient::kTextHandlerFailed)}));
        EXPECT_TRUE(c.unchanged());
        // Its OK sends the request once more; a refusal then ends it.
        http->Script(ScriptedReply::Ok(R"({"status":-7})"));
        Press();
        EXPECT_EQ(Await(result), c.failedResult);
    }
}

// --- new-user event, relics, lab shop: what a success fills

TEST_F(TitleDownloadsTest, NewUserEventSuccessRefillsTheRewardsAndKeepsTheDoneFlag) {
    Game().pEventNewUser()._isDone = false;
    Game().pEventNewUser()._rewards.resize(5);
    http->Script(ScriptedReply::Ok(
        R"({"status":1,"event_newuser":{"day_count":3,"day_reward":2},"event_newuser_data":[)"
        R"({"id":1,"item_id_1":3,"item_count_1":100,"item_id_2":0,"item_count_2":0,"item_id_3":56,"item_count_3":137001},)"
        R"({"id":2,"item_id_1":1,"item_count_1":10,"item_id_2":3,"item_count_2":5,"item_id_3":0,"item_count_3":0}]})"));
    std::optional<bool> ok;
    client->GetEventNewUser([&](bool b) { ok = b; });
    ASSERT_EQ(Await(ok), true);
    const Event_NewUser& e = Game().pEventNewUser();
    EXPECT_FALSE(e._isDone);
    EXPECT_EQ(e._day_count, 3);
    EXPECT_EQ(e._reward_index, 2);
    ASSERT_EQ(e._rewards.size(), 2u);
    EXPECT_EQ(e._rewards[0]._index, 1);
    ASSERT_EQ(e._rewards[0]._items.size(), 3u) << "empty entries are kept";
    EXPECT_EQ(e._rewards[0]._items[1]._itemType, Table_Enums::EItemType::None);
    EXPECT_EQ(e._rewards[0]._items[2]._count, 137001);
    EXPECT_EQ(e._rewards[1]._items[0]._itemType, Table_Enums::EItemType::Obsidian);
}

// The weapon download has its own suite (tests/weapons): a reply it refuses reports false.

TEST_F(TitleDownloadsTest, RelicDownloadKeepsSortOrderEquipsMarkedRelicsAndCollectsThem) {
    // 120001 and 120002 are plain relics of sort orders 120001 and 120002; the
    // broken one marked equipped is not equipped.
    http->Script(ScriptedReply::Ok(
        R"({"status":1,"relic_slot_max":8,"relics":[)"
        R"({"id":1,"data_key":120001,"option_grade":2,"reinforce":3,"is_broken":0,"option_0":122001,"option_1":0,)"
        R"("option_2":5,"option_3":122002,"option_4":0,"option_5":0,"is_equiped":1},)"
        R"({"id":2,"data_key":120002,"option_grade":1,"reinforce":0,"is_broken":false,"is_equiped":true},)"
        R"({"id":3,"data_key":120001,"option_grade":1,"reinforce":0,"is_broken":true,"is_equiped":true},)"
        R"({"id":4,"data_key":1,"option_grade":1,"reinforce":0,"is_broken":false,"is_equiped":null}]})"));
    std::optional<bool> ok;
    client->GetRelics([&](bool b) { ok = b; });
    ASSERT_EQ(Await(ok), true);

    RelicData& r = Game().pRelicData();
    EXPECT_EQ(r.pRelicSlotMax(), 8);
    ASSERT_EQ(r.pRelics().size(), 3u) << "the unknown key is skipped";
    EXPECT_EQ(r.pRelics()[0]->pServerID(), 2) << "highest sort order first";
    EXPECT_EQ(r.pRelics()[1]->pServerID(), 1);
    EXPECT_EQ(r.pRelics()[2]->pServerID(), 3) << "equal sort orders keep their arrival order";
    EXPECT_EQ(r.pRelics()[1]->pReinforce(), 3);
    std::vector<int32_t> overlaps;
    for (const auto& option : r.pRelics()[1]->pOptions()) overlaps.push_back(option.pOverlapType());
    EXPECT_EQ(overlaps, (std::vector<int32_t>{-1, _122_relic_option::GetItem(122001)->_type,
                                              _122_relic_option::GetItem(122002)->_type}))
        << "the main option, then the random ones with gaps closed and the unknown dropped";
    ASSERT_EQ(r.pEquips().size(), 2u);
    EXPECT_EQ(r.pEquips()[0]->pServerID(), 2);
    EXPECT_FALSE(r.pRelics()[2]->pIsEquiped());
    EXPECT_EQ(r.pDicCollection().size(), 2u);
}

TEST_F(TitleDownloadsTest, LabRenewalReplacesTheProductsAndAPaidOneCostsTheTablePrice) {
    const auto* price = _101_global_value::GetItem(102090);
    ASSERT_NE(price, nullptr);
    Game().SetGem(1000);
    for (bool isFree : {true, false}) {
        SCOPED_TRACE(isFree ? "free" : "paid");
        http->Script(
            ScriptedReply::Ok(R"({"status":1,"lab_shop_item":{"remain_time":600,)"
                              R"("item_0":114302,"item_0_remain":3,"item_1":114301,"item_1_remain":1,)"
                              R"("item_2":0,"item_3":114303}})"));
        std::optional<bool> ok;
        client->RefreshLabShopItems(isFree, [&](bool b) { ok = b; });
        ASSERT_EQ(Await(ok), true);
        EXPECT_EQ(Opened(Sent(SentCount() - 1))["is_free"], isFree ? 1 : 0);
        const auto& products = Game().pAbilityData().pLabShop_Products();
        ASSERT_EQ(products.size(), 2u) << "up to the first key 0";
        EXPECT_EQ(products[0]._key, 114301);
        EXPECT_EQ(products[0]._index, 1);
        EXPECT_EQ(products[0]._remainCount, 1);
        EXPECT_DOUBLE_EQ(Game().pAbilityData().pLabShopRemainTime(), 600);
    }
    EXPECT_EQ(Game().GetGem(), 1000 - price->_value1) << "only the paid renewal costs gems";
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/refresh_lab_shop_items", "/refresh_lab_shop_items"}))
        << "no deltas waited: nothing to flush";
}

TEST_F(TitleDownloadsTest, LabRenewalSendsNothingWhenTheFlushBeforeItFails) {
    Game().pSyncData().AddGold(5);
    http->Script(ScriptedReply::Ok(R"({"status":-3})"));
    std::optional<bool> ok;
    client->RefreshLabShopItems(true, [&](bool b) { ok = b; });
    ASSERT_EQ(Await(ok), false);
    Frames(3);
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/sync_infos"}));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, Text(WebClient::kTextSyncFailedFirst) + " (-3)");
    EXPECT_TRUE(Game().pAbilityData().pLabShop_Products().empty());
}

// --- over real HTTP

class TitleDownloadsIntegrationTest : public testing_support::DevServerRoadTest {
protected:
    // A fresh client state filled by "/get_player".
    void DownloadThePlayer() {
        Game().Init(true);
        std::optional<bool> done;
        client->GetPlayer([&](bool ok, bool) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
    }

    template <class T>
    T Wait(std::optional<T>& result) {
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
        return result.value_or(T{});
    }
};

TEST_F(TitleDownloadsIntegrationTest, AFreshAccountDownloadsAllFiveAndTheControlActionsReachThePlayer) {
    ASSERT_NO_FATAL_FAILURE(LoadContentTables());
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(DownloadThePlayer());
    GameData& game = Game();
    EXPECT_TRUE(game.pEventNewUser()._isDone);
    EXPECT_TRUE(game.pAbilityData().pLabShop_Products().empty()) << "a new account's shop is empty";
    EXPECT_EQ(game.pRelicData().pDicCollection().count(120001), 1u);

    std::optional<int32_t> quests;
    client->GetQuestInfo([&](int32_t s) { quests = s; }, false);
    EXPECT_EQ(Wait(quests), 1);
    std::optional<bool> event, weapons, relics, lab;
    client->GetEventNewUser([&](bool b) { event = b; });
    EXPECT_TRUE(Wait(event));
    client->GetWeapons([&](bool b) { weapons = b; });
    EXPECT_TRUE(Wait(weapons));
    client->GetRelics([&](bool b) { relics = b; });
    EXPECT_TRUE(Wait(relics));
    client->RefreshLabShopItems(true, [&](bool b) { lab = b; });
    EXPECT_TRUE(Wait(lab));
    EXPECT_TRUE(roadUI.boxes.empty()) << (roadUI.boxes.empty() ? "" : roadUI.boxes.back().text);

    // Every quest of the table in use, in its group.
    size_t daily = 0, weekly = 0, achievements = 0;
    for (const auto* row : _127_quest::_list()) {
        if (!row->_use) continue;
        daily += row->_group == EQuestGroup::Daily;
        weekly += row->_group == EQuestGroup::Weekly;
        achievements += row->_group == EQuestGroup::Achievement;
    }
    const QuestData& q = game.pQuestData();
    const size_t dailyHeld = q.GetRepeatQuests(EQuestGroup::Daily)->size() +
                             (q.GetRepeatQuestComplete(EQuestGroup::Daily) ? 1 : 0);
    const size_t weeklyHeld = q.GetRepeatQuests(EQuestGroup::Weekly)->size() +
                              (q.GetRepeatQuestComplete(EQuestGroup::Weekly) ? 1 : 0);
    EXPECT_EQ(dailyHeld, daily);
    EXPECT_EQ(weeklyHeld, weekly);
    EXPECT_EQ(q.pAchievements().size(), achievements);
    EXPECT_GT(q.pRemainTime_Daily(), 0);

    EXPECT_EQ(game.pEventNewUser()._rewards.size(), 7u);
    ASSERT_TRUE(game.pWeaponData().pEquips()[0].pWeapon());
    EXPECT_EQ(game.pWeaponData().pEquips()[0].pWeapon()->GetKey(), 103101);
    EXPECT_EQ(game.pWeaponData().pWeapons().size(), 3u);
    EXPECT_EQ(game.pRelicData().pRelicSlotMax(),
              _101_global_value::GetItem(RelicData::kSlotGlobalValue)->_value1);
    ASSERT_EQ(game.pRelicData().pEquips().size(), 1u);
    const auto products = game.pAbilityData().pLabShop_Products();
    EXPECT_FALSE(products.empty());

    // The server keeps what it sold: a second player download shows the same shop,
    // and a free renewal before its time is refused.
    ASSERT_NO_FATAL_FAILURE(DownloadThePlayer());
    ASSERT_EQ(game.pAbilityData().pLabShop_Products().size(), products.size());
    for (size_t i = 0; i < products.size(); ++i) {
        EXPECT_EQ(game.pAbilityData().pLabShop_Products()[i]._key, products[i]._key);
        EXPECT_EQ(game.pAbilityData().pLabShop_Products()[i]._remainCount, products[i]._remainCount);
    }
    lab.reset();
    client->RefreshLabShopItems(true, [&](bool b) { lab = b; });
    EXPECT_FALSE(Wait(lab));
    ASSERT_FALSE(roadUI.boxes.empty());
    EXPECT_EQ(roadUI.boxes.back().text.rfind(WebClient::kErrorCode, 0), 0u);

    // A paid renewal costs both sides the table's price.
    const int64_t gems = game.GetGem();
    const int64_t price = _101_global_value::GetItem(102090)->_value1;
    ASSERT_GE(gems, price);
    lab.reset();
    client->RefreshLabShopItems(false, [&](bool b) { lab = b; });
    EXPECT_TRUE(Wait(lab));
    EXPECT_EQ(game.GetGem(), gems - price);
    ASSERT_NO_FATAL_FAILURE(DownloadThePlayer());
    EXPECT_EQ(game.GetGem(), gems - price);

    // The control actions: the new-user event opened, the shop emptied.
    const std::string id = std::to_string(game.GetPlayerID());
    ASSERT_TRUE(Control({{"action", "event_newuser_pending"}, {"player_id", id}}));
    ASSERT_TRUE(Control({{"action", "lab_shop"}, {"player_id", id}, {"state", "empty"}}));
    EXPECT_FALSE(Control({{"action", "lab_shop"}, {"player_id", id}, {"state", "full"}}));
    EXPECT_FALSE(Control({{"action", "lab_shop"}, {"player_id", "0"}, {"state", "empty"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadThePlayer());
    EXPECT_FALSE(game.pEventNewUser()._isDone);
    EXPECT_TRUE(game.pAbilityData().pLabShop_Products().empty());
    event.reset();
    client->GetEventNewUser([&](bool b) { event = b; });
    EXPECT_TRUE(Wait(event));
    EXPECT_EQ(game.pEventNewUser()._day_count, 1);

    ASSERT_TRUE(Control({{"action", "lab_shop"}, {"player_id", id}, {"state", "stocked"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadThePlayer());
    EXPECT_EQ(game.pAbilityData().pLabShop_Products().size(), products.size());
    EXPECT_GT(game.pAbilityData().pLabShopRemainTime(), 0);
}

}  // namespace
