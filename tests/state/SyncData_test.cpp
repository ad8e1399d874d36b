// Progress batches: recording, flushing, confirmation, continuity and the save form.
#include "state/SyncData.h"
#include "net/WebClientTestFixture.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "weapons/model/WeaponData.h"

using engine::net::ScriptedReply;
using Json = engine::json::OrderedJson;
using Table_Enums::EQuestGroup;

namespace {

// A saved batch with one gold delta, in the save file's own key names.
Json SavedBatch(int64_t id, int64_t gold) {
    // Built through GetData so that it carries every member Load asks for; tests then erase or
    // spoil single ones. A non-zero gold amount makes the batch count as changed, so a flush sends
    // it.
    SyncInfo s(id, 3, 4);
    s._addGold = gold;
    return s.GetData();
}

// Lists the ids in held order, oldest first, which is also the order in which they are sent.
std::vector<int64_t> Ids(const SyncData& sync) {
    std::vector<int64_t> ids;
    for (const auto& s : sync.pSyncInfos()) ids.push_back(s._syncID);
    return ids;
}

}  // namespace

// Works on a SyncData of its own. Init leaves it with one open, unchanged batch of id 0, the
// starting point of the tests below.
class SyncDataTest : public testing_support::CleanWorld {
protected:
    SyncData sync;
    void SetUp() override {
        CleanWorld::SetUp();
        sync.Init();
    }
};

TEST_F(SyncDataTest, LevelUpsOfOneWeaponMergeAndOtherWeaponsAppend) {
    sync.AddGoldLevelUpInfo(900, 1);
    sync.AddGoldLevelUpInfo(901, 2);
    sync.AddGoldLevelUpInfo(900, 3);
    sync.AddSoulLevelUpInfo(900, 1, 50);
    sync.AddSoulLevelUpInfo(900, 2, 70);
    sync.AddSoulLevelUpInfo(3, 1, 10);  // an id equal to a level elsewhere is no match
    const SyncInfo& s = *sync.GetLastSyncInfo();
    // Pairs of weapon and levels: 900 gets 1 + 3 = 4 in its first position, although 901 was
    // recorded in between.
    EXPECT_EQ(s._goldLevelUpInfos, (std::vector<int64_t>{900, 4, 901, 2}));
    // Triples of weapon, levels and souls: 1 + 2 = 3 and 50 + 70 = 120. When weapon 3 is added the
    // list already contains a 3 as a level count, so the search must step from id to id and not
    // look at every element.
    EXPECT_EQ(s._soulLevelUpInfos, (std::vector<int64_t>{900, 3, 120, 3, 1, 10}));
}

TEST_F(SyncDataTest, QuestProgressGoesToItsGroupAndOtherGroupsRecordNothing) {
    struct Case {
        EQuestGroup group;
        // A pointer to member lets one loop check that each group writes to its own list.
        std::vector<int32_t> SyncInfo::*list;
    };
    for (const Case& c : {Case{EQuestGroup::Daily, &SyncInfo::_questDaily},
                          Case{EQuestGroup::Weekly, &SyncInfo::_questWeekly},
                          Case{EQuestGroup::Achievement, &SyncInfo::_questAchievement}}) {
        // Starts each group with a fresh batch, so nothing recorded for the previous group is left
        // over.
        sync.Init();
        sync.AddQuestProgress(c.group, 5, 1);
        sync.AddQuestProgress(c.group, 5, 2);
        sync.AddQuestProgress(c.group, 6, 1);
        EXPECT_EQ(sync.GetLastSyncInfo()->*c.list, (std::vector<int32_t>{5, 3, 6, 1}))
            << static_cast<int>(c.group);
    }
    sync.Init();
    sync.AddQuestProgress(EQuestGroup::None, 5, 1);
    // A group value outside the three handled ones is ignored without an error, and the batch
    // still counts as unchanged.
    sync.AddQuestProgress(static_cast<EQuestGroup>(9), 5, 1);
    EXPECT_FALSE(sync.IsChaned());
}

TEST_F(SyncDataTest, ChangedMeansAnyDeltaAndAnUnchangedSingleBatchIsNothing) {
    EXPECT_FALSE(sync.IsChaned());
    // A negative delta is a change as well: the test is for non-zero, not for a gain.
    sync.AddGold(-5);
    EXPECT_TRUE(sync.IsChaned());
    // With the gold back at zero no delta is left, so the batch returns to unchanged. The state
    // follows from the contents and is not a flag that stays set.
    sync.ClearGold();
    EXPECT_FALSE(sync.IsChaned());
    sync.AddTresureCount();
    EXPECT_TRUE(sync.IsChaned());
}

TEST_F(SyncDataTest, FlushBodyDropsAnUnchangedOpenBatchAndOpensTheNextId) {
    // Batches 7 and 8 carry gold, while 9, the open one, holds no delta.
    ASSERT_TRUE(sync.Load(
        Json{{"sync_infos", Json::array({SavedBatch(7, 1), SavedBatch(8, 2), SyncInfo(9, 0, 0).GetData()})}},
        40));
    // Set before the flush because the body reports the weapon creation state of that moment, not
    // a value stored with the batch.
    GameData::Instance().pWeaponData().SetNormalCreateCur(3);
    GameData::Instance().pWeaponData().SetNormalTimeCur(12.5);
    auto body = sync.TakeFlushBody();
    ASSERT_TRUE(body);
    const Json& infos = (*body)["infos"];
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0]["sync_id"], 7);
    EXPECT_EQ(infos[1]["sync_id"], 8);
    // Sending removes nothing: 7 and 8 stay until the server confirms them. The list again ends in
    // an open batch with the id after the last one sent.
    EXPECT_EQ(Ids(sync), (std::vector<int64_t>{7, 8, 9}));

    std::vector<std::string> keys;
    for (const auto& [k, v] : infos[0].items()) keys.push_back(k);
    // The ordered JSON keeps insertion order, so this compares the order of the keys as well as
    // their names. Some names differ from the save form, such as treasure_count here and
    // tresure_box_count there.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "sync_id", "add_stage", "add_gold", "add_droped_soul", "gold_level_up_infos",
                        "soul_level_up_infos", "nor_weapon_changes", "treasure_count", "treasure_gem",
                        "treasure_obsidian", "quest_daily", "quest_weekly", "quest_achievement",
                        "hard_mission", "nor_weapon_create_cur", "nor_weapon_time_cur"}));
    EXPECT_EQ(infos[1]["nor_weapon_create_cur"], 3);
    EXPECT_EQ(infos[1]["nor_weapon_time_cur"], 12.5);
}

TEST_F(SyncDataTest, EmptiedQueuesKeepABatchToRecordInto) {
    sync.AddStage(2);
    // Drops the held batches and opens an empty one with the given id. Recording goes to the
    // newest batch, so the list must not be left empty.
    sync.ClearInfos(42);  // the player gave up sending the queue
    ASSERT_NE(sync.GetLastSyncInfo(), nullptr);
    EXPECT_EQ(Ids(sync), std::vector<int64_t>{42});
    sync.AddStage(1);
    // 1 and not 3: the two stages recorded earlier went with the cleared queue.
    EXPECT_EQ(sync.GetLastSyncInfo()->_addStage, 1);

    // The argument is the last id the server has, so ids up to 50 go and the new batch takes 50 +
    // 1.
    sync.RemoveConfirmed(50);  // a server ahead of every held batch
    EXPECT_EQ(Ids(sync), std::vector<int64_t>{51});
    // Here the argument is the first id to keep, so the replacement batch takes 60 itself and not
    // 61.
    sync.RemoveBelow(60);
    EXPECT_EQ(Ids(sync), std::vector<int64_t>{60});
}

TEST_F(SyncDataTest, ContinuityIsCheckedFromTheServersId) {
    ASSERT_TRUE(sync.Load(
        Json{{"sync_infos", Json::array({SavedBatch(5, 1), SavedBatch(6, 1), SavedBatch(7, 1)})}}, 40));
    // Batch 6 survives because the bound is exclusive.
    sync.RemoveBelow(6);
    EXPECT_EQ(Ids(sync), (std::vector<int64_t>{6, 7}));
    EXPECT_TRUE(sync.IsContinuousFrom(6));
    // Id 7 is missing between 6 and 8. The first id matches what the server expects, so the gap
    // itself has to be noticed.
    ASSERT_TRUE(sync.Load(Json{{"sync_infos", Json::array({SavedBatch(6, 1), SavedBatch(8, 1)})}}, 40));
    EXPECT_FALSE(sync.IsContinuousFrom(6));
}

TEST_F(SyncDataTest, SaveOnlyWhenSomethingIsHeldAndLoadKeepsTheFreshBatchOtherwise) {
    Json save = Json::object();
    sync.Save(save);
    EXPECT_FALSE(save.contains("sync_infos"));
    // A save without the member loads successfully and leaves the open batch 0 in place.
    ASSERT_TRUE(sync.Load(save, 40));
    EXPECT_EQ(Ids(sync), std::vector<int64_t>{0});

    sync.AddDropedSoul(9);
    sync.AddTresureCount();
    sync.AddTreasureBox_Gem(4);
    sync.AddTreasureBox_Obsidian(5);
    sync.AddNorWeaponChangeValue(1, 2);
    sync.Save(save);
    const Json& saved = save["sync_infos"][0];
    // The save form keeps dropped souls under add_droped_gold, while the flush body calls them
    // add_droped_soul. Load refuses a batch without this member, so renaming it would make
    // existing saves unreadable.
    EXPECT_EQ(saved["add_droped_gold"], 9);
    EXPECT_EQ(saved["tresure_box_count"], 1);
    EXPECT_EQ(saved["tresure_box_gem"], Json::array({4}));
    EXPECT_EQ(saved["tresure_box_obsidian"], Json::array({5}));

    SyncData other;
    other.Init();
    ASSERT_TRUE(other.Load(save, 40));
    // Comparing the whole JSON form also covers the members not checked one by one, such as the
    // weapon changes.
    EXPECT_EQ(other.pSyncInfos().front().GetData(), saved);
}

TEST_F(SyncDataTest, SavedBatchWithoutQuestMembersTakesTheCurrentPeriods) {
    // Must be set before Load, which reads the current periods while it fills in the missing
    // members.
    GameData::Instance().pQuestData()._dateDailyCrypto = 11;
    GameData::Instance().pQuestData()._dateWeeklyCrypto = 22;
    Json saved = SavedBatch(3, 1);
    // These members may be absent from a save: the dates fall back to the current periods and the
    // lists to empty. Other members are required, as the next test shows.
    for (const char* k : {"quest_date_daily_crypto", "quest_date_weekly_crypto", "quest_daily",
                          "quest_weekly", "quest_achievement", "hard_mission"})
        saved.erase(k);
    ASSERT_TRUE(sync.Load(Json{{"sync_infos", Json::array({saved})}}, 40));
    const SyncInfo& s = sync.pSyncInfos().front();
    EXPECT_EQ(s._questDateDailyCrypto, 11);
    EXPECT_EQ(s._questDateWeeklyCrypto, 22);
    EXPECT_TRUE(s._questDaily.empty());
    EXPECT_TRUE(s._hardMission.empty());
}

TEST_F(SyncDataTest, AnUnreadableSavedBatchRefusesTheWholeListAndChangesNothing) {
    // A mark on the open batch; if it is still there at the end, the failed loads have not
    // replaced the list.
    sync.AddStage(4);
    for (const char* missing : {"sync_id", "add_droped_gold", "tresure_box_gem"}) {
        Json bad = SavedBatch(2, 1);
        bad.erase(missing);
        // The readable batch comes first, so Load has to read the whole list before it replaces
        // anything. Taking over batches one by one would leave id 1 behind.
        EXPECT_FALSE(sync.Load(Json{{"sync_infos", Json::array({SavedBatch(1, 1), bad})}}, 40)) << missing;
    }
    Json wrongKind = SavedBatch(2, 1);
    // A member of the wrong type is refused just like a missing one.
    wrongKind["add_gold"] = "lots";
    EXPECT_FALSE(sync.Load(Json{{"sync_infos", Json::array({wrongKind})}}, 40));
    EXPECT_EQ(Ids(sync), std::vector<int64_t>{0});
    EXPECT_EQ(sync.GetLastSyncInfo()->_addStage, 4);
}

// --- the flush through WebClient

class SyncFlushTest : public testing_support::WebClientTest {
protected:
    // WebClient flushes the SyncData owned by GameData, so these tests record into that one and
    // not into a local object.
    SyncData& sync() { return GameData::Instance().pSyncData(); }
    // Opens the body of the i-th request and returns its batch ids in sending order.
    std::vector<int64_t> SentIds(size_t i) {
        std::vector<int64_t> ids;
        const Json body = Opened(Sent(i));
        for (const auto& info : body["infos"]) ids.push_back(info["sync_id"].get<int64_t>());
        return ids;
    }
};

TEST_F(SyncFlushTest, NothingHeldCallsBackAtOnceWithoutARequest) {
    int result = 0;
    client->SyncInfos([&](int32_t r) { result = r; }, true);
    // Checked before any frame runs: with nothing to send the callback is made inside the call and
    // reports success.
    EXPECT_EQ(result, 1);
    Frames(3);
    EXPECT_EQ(SentCount(), 0u);
}

TEST_F(SyncFlushTest, ConfirmationDropsOnlyWhatTheServerHasAndTheRestGoesAgain) {
    ASSERT_TRUE(sync().Load(Json{{"sync_infos", Json::array({SavedBatch(7, 1), SavedBatch(8, 2)})}}, 40));
    std::vector<int32_t> results;
    // The server confirms up to 7 although 7 and 8 were sent. Batch 8 therefore stays, next to the
    // open batch 9 that the flush created.
    http->Script(ScriptedReply::Ok(R"({"status":1,"last_sync_id":7})"));
    client->SyncInfos([&](int32_t r) { results.push_back(r); }, false);
    Frames(3);
    EXPECT_EQ(SentIds(0), (std::vector<int64_t>{7, 8}));
    EXPECT_EQ(results, std::vector<int32_t>{1});
    EXPECT_EQ(Ids(sync()), (std::vector<int64_t>{8, 9}));

    // Gives batch 9 a delta; unchanged, it would be left out of the second flush.
    sync().AddStage(1);
    // This negative status still reaches the callback as 1. Its last_sync_id of 9 confirms both
    // batches, which leaves a fresh one with id 10.
    http->Script(ScriptedReply::Ok(R"({"status":-101001996,"last_sync_id":9})"));
    client->SyncInfos([&](int32_t r) { results.push_back(r); }, false);
    Frames(3);
    EXPECT_EQ(SentIds(1), (std::vector<int64_t>{8, 9}));
    EXPECT_EQ(results, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(Ids(sync()), std::vector<int64_t>{10});
}

TEST_F(SyncFlushTest, ARefusedFlushKeepsEveryBatchAndShowsItsText) {
    sync().AddGold(10);
    int result = 0;
    http->Script(ScriptedReply::Ok(R"({"status":-101001001})"));
    client->SyncInfos([&](int32_t r) { result = r; }, true);
    Frames(3);
    EXPECT_EQ(result, -101001001);
    // Batch 0 is kept for another attempt. Batch 1 was opened when the flush was built, so
    // progress made in the meantime does not alter what was sent.
    EXPECT_EQ(Ids(sync()), (std::vector<int64_t>{0, 1}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, TableManager::GetString(99101361));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "WebClient::SyncInfos error"));
}

TEST_F(SyncFlushTest, ABlockedAccountInTheGameSceneGoesToTheTitleWithoutACallback) {
    struct Case {
        const char* scene;
        bool expectCallback;
    };
    // The reply is the same in both rounds, so the scene alone decides between the callback and
    // the return to the title.
    for (const Case& c : {Case{"1_Logo", true}, Case{"2_Game", false}}) {
        ASSERT_TRUE(engine::scene::LoadScene(c.scene));
        Frames();
        // Set in each round so that the change to None in the game scene can be seen.
        GlobalData::Instance().SetLoginType(ELoginType::Google);
        sync().AddGold(10);
        // An optional tells a callback that was not made from one that reported any number.
        std::optional<int32_t> result;
        http->Script(ScriptedReply::Ok(R"({"status":-101001099})"));
        client->SyncInfos([&](int32_t r) { result = r; }, false);
        Frames(4);
        if (c.expectCallback) {
            EXPECT_EQ(result, -101001099);
            EXPECT_EQ(GlobalData::Instance().pLoginType(), ELoginType::Google);
        } else {
            EXPECT_FALSE(result);
            EXPECT_EQ(GlobalData::Instance().pLoginType(), ELoginType::None);
            EXPECT_EQ(engine::scene::ActiveSceneName(), "1_Logo");
            EXPECT_FALSE(sync().IsChaned()) << "the account state was reset";
        }
    }
}

TEST_F(SyncFlushTest, AQuestPeriodChangeEmptiesThatPeriodsProgressInEveryHeldBatch) {
    QuestData& quests = GameData::Instance().pQuestData();
    // Puts the quest data into its initialised state by hand, with a known week, so that an
    // unwanted weekly refresh would show.
    quests._isInit = true;
    quests._dateWeeklyCrypto = 5;
    quests._remainTime_weekly = 1000;
    sync().AddQuestProgress(EQuestGroup::Daily, 1, 1);
    sync().AddQuestProgress(EQuestGroup::Weekly, 2, 1);
    // A last_sync_id of -1 confirms none of the batches, so batch 0 is still held and can be
    // examined after the reply.
    http->Script(ScriptedReply::Ok(
        R"({"status":1,"last_sync_id":-1,"is_quest_daily_refreshed":1,"quest_date_daily_crypto":77,)"
        R"("quest_passed_time_daily":30,"is_quest_weekly_refreshed":0})"));
    client->SyncInfos(nullptr, false);
    // Building the flush has already opened batch 1, so this delta goes there and not into the
    // batch being sent.
    sync().AddQuestProgress(EQuestGroup::Daily, 1, 5);  // recorded while the flush is out
    Frames(3);
    EXPECT_EQ(quests.pDateDailyCrypto(), 77);
    EXPECT_DOUBLE_EQ(quests._remainTime_daily, 86400.0 - 30);
    EXPECT_EQ(quests.pDateWeeklyCrypto(), 5);  // the week was not refreshed
    EXPECT_DOUBLE_EQ(quests._remainTime_weekly, 1000);
    ASSERT_EQ(Ids(sync()), (std::vector<int64_t>{0, 1}));
    // Both the sent batch and the newer one lose their daily deltas and take the new date, since
    // progress of the old day must not count towards the new one.
    for (const auto& s : sync().pSyncInfos()) {
        EXPECT_TRUE(s._questDaily.empty());
        EXPECT_EQ(s._questDateDailyCrypto, 77);
    }
    // The weekly delta in the same batch survives, because the reply refreshed the day alone.
    EXPECT_EQ(sync().pSyncInfos().front()._questWeekly, (std::vector<int32_t>{2, 1}));
}

TEST_F(SyncFlushTest, TimedFlushesEvery300SecondsAndOnceMoreBeforeTheDayEnds) {
    http->SetResponder([](const engine::net::HttpRequest&) {
        return std::optional<ScriptedReply>(ScriptedReply::Ok(R"({"status":-2})", 50));
    });
    sync().AddGold(1);
    // Elapsed time adds up across calls: 299 seconds send nothing, and one more second reaches the
    // interval of 300.
    sync().Tick_Slow(299.0);
    Frames(2);
    EXPECT_EQ(SentCount(), 0u);
    sync().Tick_Slow(1.0);
    Frames(2);
    EXPECT_EQ(SentCount(), 1u) << "a normal day: one flush";

    // With 599 seconds of the day left, the next check queues the end-of-day flush besides the
    // timed one: 1 + 2 = 3 requests.
    GameData::Instance().pRemainTimeOfToday(599.0);
    sync().Tick_Slow(300.0);
    // The first flush is still out, so every check finds batches to send.
    EXPECT_EQ(client->pRequests().size(), 3u) << "both flushes are queued in this check";
    sync().Tick_Slow(300.0);
    EXPECT_EQ(client->pRequests().size(), 4u) << "no second end-of-day flush";
    // The end-of-day flush goes out once a day, and the day change arms it again. The next check
    // therefore adds two requests, 4 + 2 = 6.
    sync().OnChangeDay();
    sync().Tick_Slow(300.0);
    EXPECT_EQ(client->pRequests().size(), 6u);
}

TEST_F(SyncFlushTest, FlushFirstFailureShowsTheTextWithTheResultAndSkipsTheOperation) {
    // There must be something to flush, or no request would go out and the scripted failure would
    // not be reached.
    sync().AddGold(3);
    bool sent = false;
    std::optional<int32_t> failure;
    http->Script(ScriptedReply::Ok(R"({"status":-7})"));
    client->SyncInfosFirst([&] { sent = true; }, [&](int32_t r) { failure = r; });
    Frames(3);
    EXPECT_FALSE(sent);
    EXPECT_EQ(failure, -7);
    // The failed flush shows a box of its own first; the second one adds the result code to its
    // text.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, TableManager::GetString(99101351) + " (-7)");
}

TEST_F(SyncFlushTest, GetSyncIdTakesStatus200OrNoStatusAsSuccess) {
    struct Case {
        const char* body;
        bool ok;
        int64_t id;
    };
    // Status 1, which means success for a flush, is a failure here. The id is then reported as 0,
    // even though the body contains 14.
    for (const Case& c :
         {Case{R"({"sync_id":12})", true, 12}, Case{R"({"status":200,"sync_id":13})", true, 13},
          Case{R"({"status":1,"sync_id":14})", false, 0}}) {
        std::optional<std::pair<bool, int64_t>> got;
        http->Script(ScriptedReply::Ok(c.body));
        client->GetSyncID([&](bool ok, int64_t id) { got.emplace(ok, id); }, false);
        Frames(3);
        ASSERT_TRUE(got) << c.body;
        EXPECT_EQ(*got, std::make_pair(c.ok, c.id)) << c.body;
    }
}
