// The mission requests over the scripted transport: a take flushes first and opens what the
// taken mission starts, with its contents in table order; a class's last take moves the
// class on; the graduations' replies with and without their optional keys; failures
// change nothing.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/Msg.h"
#include "engine/platform/Analytics.h"
#include "fixtures/BuiltTableFiles.h"
#include "net/WebClientTestFixture.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionClearChecker.h"
#include "quests/MissionData.h"
#include "quests/MissionManager.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using engine::json::Json;
using engine::net::ScriptedReply;
using Records = std::vector<MissionData::ItemRecord>;
using ELockType = ContentsLockData::ELockType;

GameData& Game() {
    return GameData::Instance();
}
MissionData& Missions() {
    return Game().pMissionData();
}
MissionData::ItemPtr Item(int32_t key) {
    return Missions().pDicItem().at(key);
}

// The contents announced, in order.
class UnlocksHeard : public ObserverSystem::Listener {
public:
    // Registration lasts exactly as long as the object, so a test hears only what is announced
    // after it declares one.
    UnlocksHeard() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnUnlockContents); }
    ~UnlocksHeard() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // As gives null for another message type, which is then ignored.
        if (auto* m = msg.As<ObserverSystem::Msg::OnUnlockContents>())
            keys.push_back(static_cast<int32_t>(m->_lockType));
    }
    std::vector<int32_t> keys;
};

class MissionRequests : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        // A fatal failure inside the helper only leaves the helper; the wrapper makes it end SetUp
        // too, before the game data is initialised.
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        Game().Init(true);
        Game().pSyncData().Init(&Game());
        WeaponManager::Initialize();
    }
    // Feeds the records in as the mission list. The last flag of a record tells whether its reward
    // is already taken.
    static void Download(const Records& list) { Missions().Init(list, {}, false, false); }
    // Runs at most 20 frames and stops at the first answer. With no answer the result stays empty,
    // which equals neither true nor false, so a silent request fails both kinds of assertion.
    std::optional<bool> Await(std::optional<bool>& result) {
        for (int i = 0; i < 20 && !result; ++i) Frames(1);
        return result;
    }
    static std::string SyncOk() { return R"({"status":1,"last_sync_id":0})"; }
    // The callback writes to a local of this function, so the wait has to happen here, before
    // returning.
    std::optional<bool> Take(int32_t key) {
        std::optional<bool> ok;
        client->MissionTakeReward(Item(key), [&](bool r) { ok = r; });
        return Await(ok);
    }
};

TEST_F(MissionRequests, ATakeFlushesFirstThenOpensItsFollowersAndItsContentsInOrder) {
    Download({{2, true, true}, {3, true, true}, {4, true, true}, {5, true, false}});
    // The manager is created before the take, because the checker that mission 5 starts is looked
    // for on its object afterwards.
    auto* manager = engine::SceneObject::Create("Mission")->AddComponent<MissionManager>();
    // Leaves something to sync, so the take has to flush first. That is why two replies are
    // scripted, the flush's and then the take's, and why the take is Sent(1).
    Game().pSyncData().AddGold(5);
    http->Script(ScriptedReply::Ok(SyncOk()));
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    UnlocksHeard unlocks;
    const int64_t gems = Game().GetGem();
    ASSERT_EQ(Take(5), true);
    ASSERT_EQ(Cmds(), (std::vector<std::string>{"/sync_infos", "/mission_take_reward"}));
    const auto body = Opened(Sent(1));
    EXPECT_EQ(body["mission_id"], 5);
    EXPECT_EQ(body["unlock_contents"], Json::array({7, 30}));
    EXPECT_EQ(unlocks.keys, (std::vector<int32_t>{7, 30})) << "table order, after the reward";
    EXPECT_EQ(Game().GetGem(), gems + 50);
    EXPECT_TRUE(Item(5)->_isTakeReward);
    EXPECT_TRUE(Item(6)->_isOpen);
    EXPECT_NE(manager->pGbj()->GetComponent<MissionClearChecker_1_5>(), nullptr);
    // Missions 2, 3 and 4 came in as taken and 5 has just been added, which makes 4.
    EXPECT_EQ(Item(1)->_progress, 4) << "recounted";
    const auto& events = engine::services::Analytics::Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "tutorial_begin");
    EXPECT_EQ(events.back().params.at(0), (engine::services::AnalyticsParam{"guide_mission", int64_t{5}}));
}

TEST_F(MissionRequests, AClassTakeMovesTheClassOnButTheLastStaysAtFour) {
    // Eight records, 2 to 9, all taken, are what completes mission 1. Mission 1 is not listed
    // itself, so its reward is still open to take.
    Records list;
    for (int32_t k = 2; k <= 9; ++k) list.push_back({k, true, true});
    Download(list);
    ASSERT_TRUE(Item(1)->pIsComplete());
    // Nothing is waiting to sync in this test, so one reply is enough and the take is Sent(0).
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    ASSERT_EQ(Take(1), true);
    EXPECT_EQ(Opened(Sent(0))["unlock_contents"], Json::array()) << "a mission that opens no content";
    EXPECT_EQ(Missions().pCurrentClass(), 2);
    EXPECT_TRUE(Item(10)->_isOpen && Item(11)->_isOpen);

    // Every mission of the table but 23 comes in as taken, which puts the player in class 4 with
    // one take left. The keys are read from the current items before Download runs again.
    Records all;
    for (const auto& item : Missions().pItems())
        if (item->_tableInfo->_key != 23) all.push_back({item->_tableInfo->_key, true, true});
    Download(all);
    ASSERT_EQ(Missions().pCurrentClass(), 4);
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    ASSERT_EQ(Take(23), true);
    // The class number cannot show that the last take counted, since it is 4 before and after; the
    // all-clear flag does.
    EXPECT_EQ(Missions().pCurrentClass(), 4);
    EXPECT_TRUE(Missions().GetIsAllClear());
}

TEST_F(MissionRequests, AFailedFlushOrARefusedTakeChangesNothing) {
    Download({{2, true, false}});
    Game().pSyncData().AddGold(5);
    // The flush is refused, so the take is never sent and only one command goes out.
    http->Script(ScriptedReply::Ok(R"({"status":-101001002,"expected_sync_id":0})"));
    ASSERT_EQ(Take(2), false);
    EXPECT_EQ(Cmds(), std::vector<std::string>{"/sync_infos"});
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, Text(WebClient::kTextSyncFailedFirst) + " (-101001002)");
    Press();

    // No gold is added again, yet a second flush reply is needed: the refused batch goes out once
    // more ahead of the take.
    http->Script(ScriptedReply::Ok(SyncOk()));  // the batch is still held
    http->Script(ScriptedReply::Ok(R"({"status":-134002001})"));
    ASSERT_EQ(Take(2), false);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "ERROR CODE : -134002001");
    // The flush went through this time, but the take was refused: the reward stays untaken and the
    // follower, mission 3, stays closed.
    EXPECT_FALSE(Item(2)->_isTakeReward);
    EXPECT_FALSE(Item(3)->_isOpen);
}

TEST_F(MissionRequests, GraduationRepliesWithoutTheirOptionalKeys) {
    Download({});
    // Listens for both graduation events and counts them together, so the final count covers the
    // guide and hard graduations alike.
    struct Heard : ObserverSystem::Listener {
        Heard() {
            ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnTakeMissionGraduation);
            ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnTakeMissionHardGraduation);
        }
        ~Heard() override { ObserverSystem::Handler::RemoveListner(this); }
        void OnEvent(const ObserverSystem::Msg::Base&) override { ++count; }
        int count = 0;
    } heard;
    const size_t weapons = Game().pWeaponData().pWeapons().size();

    // The guide graduation without "ego_server_id": its weapon with id 0.
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    std::optional<bool> ok;
    client->TakeMissionGraduation(103010, [&](bool r) { ok = r; });
    // Checked before any frame has run, while the reply is still outstanding; after Await the flag
    // must be down again.
    EXPECT_TRUE(Missions().pIsGraduationAsked()) << "the beginner maker stops while it is on its way";
    ASSERT_EQ(Await(ok), true);
    EXPECT_FALSE(Missions().pIsGraduationAsked());
    EXPECT_EQ(Opened(Sent(0))["weapon_data_key"], 103010);
    ASSERT_EQ(Game().pWeaponData().pWeapons().size(), weapons + 1);
    // The cast gives null if the weapon added last is not an ego weapon.
    auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(Game().pWeaponData().pWeapons().back());
    ASSERT_NE(ego, nullptr);
    EXPECT_EQ(ego->GetKey(), 103010);
    EXPECT_EQ(ego->GetServerID(), 0);
    EXPECT_TRUE(Missions().pIsGraduation());

    // The hard graduation without "egoDataKey", or with 0: no weapon, still graduated.
    for (const char* reply : {R"({"status":1})", R"({"status":1,"egoID":9,"egoDataKey":0})"}) {
        SCOPED_TRACE(reply);
        // Lowered for each reply, so the check at the end of the round cannot pass on the flag
        // left by the round before.
        Missions().pIsGraduation_Hard(false);
        http->Script(ScriptedReply::Ok(reply));
        // Without the reset, Await would return the previous answer at once, without running a
        // frame.
        ok.reset();
        client->TakeMissionHardGraduation(2, [&](bool r) { ok = r; });
        ASSERT_EQ(Await(ok), true);
        EXPECT_EQ(Game().pWeaponData().pWeapons().size(), weapons + 1);
        EXPECT_TRUE(Missions().pIsGraduation_Hard());
    }
    // Sent(0) was the guide graduation, so the first hard one is Sent(1).
    EXPECT_EQ(Opened(Sent(1))["reward_key"], 2);
    // One guide graduation and two hard ones, each announced once even when no weapon came with
    // it.
    EXPECT_EQ(heard.count, 3);
}

}  // namespace
