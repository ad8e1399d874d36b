// The random-box replies over the scripted transport, for what the devserver never sends:
// ego and relic keys the tables lack, currencies the boxes may not credit, a failed flush,
// an error status. Each callback comes exactly once, and a failure changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/BuiltTableFiles.h"
#include "net/WebClientTestFixture.h"
#include "quests/MissionData.h"
#include "relics/RelicData.h"
#include "relics/RelicInfo.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "state/SyncData.h"
#include "tables/_130_Randombox.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using engine::net::ScriptedReply;
using Table_Enums::EItemType;
using Table_Enums::ERandomBoxType;

GameData& Game() {
    return GameData::Instance();
}

// Builds one relic record as JSON text. Only the id and the table key vary, so a test can mix keys
// the table has with one it lacks.
std::string Relic(int64_t id, int32_t key) {
    return R"({"id":)" + std::to_string(id) + R"(,"data_key":)" + std::to_string(key) +
           R"(,"option_grade":3,"reinforce":0,"is_broken":false,"is_equiped":false})";
}

class RandomBoxReplies : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        Game().Init(true);
        Game().pSyncData().Init(&Game());
        WeaponManager::Initialize();
        // Known balances to charge against: a price of 300 must leave 700 honor points and one of
        // 140 must leave 860.
        Game().SetHonorPoint(1000);
        Game().SetRelicPiece_Rare(1000);
        Game().SetObsidian(0);
    }
    // A sync that has something to send, so the flush goes to the server.
    static std::string SyncOk() {
        // Calling this queues a delta as well as returning the reply, so it has to run before the
        // request it is meant for.
        Game().pSyncData().AddGold(1);
        return R"({"status":1,"last_sync_id":0})";
    }
    // Frames until `calls` moved, then a few more to show no second call comes.
    void Settle(const int& calls) {
        // The reference lets the loop see the callback's change. If no call comes within 20
        // frames, it ends with calls at 0 and the test's own check fails.
        for (int i = 0; i < 20 && calls == 0; ++i) Frames(1);
        Frames(3);
    }
    std::vector<std::string> CmdsFrom(size_t first) const {
        const std::vector<std::string> all = Cmds();
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
    // Integer division by 1000 leaves the key's leading digits: 103104 gives 103 and is counted.
    // Empty slots in the weapon list are skipped.
    static int Egos() {
        int n = 0;
        for (const auto& w : Game().pWeaponData().pWeapons())
            if (w && w->GetKey() / 1000 == 103) ++n;
        return n;
    }
};

TEST_F(RandomBoxReplies, AnEgoKeyWithoutARowMakesNoneButStillChargesAndCallsBackOnce) {
    http->Script(ScriptedReply::Ok(SyncOk()));
    http->Script(ScriptedReply::Ok(R"({"status":1,"ego_data_key":999999,"ego_id":77})"));
    int calls = 0;
    bool result = false;
    // Starts as a real object, so the null checked below must have come from the callback.
    std::shared_ptr<WeaponInfo_Ego> got = std::make_shared<WeaponInfo_Ego>();
    const int egos = Egos();
    client->TakeRandomBox_HonorWeapon(300, [&](bool ok, std::shared_ptr<WeaponInfo_Ego> ego) {
        ++calls;
        result = ok;
        got = std::move(ego);
    });
    Settle(calls);
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/sync_infos", "/take_randombox_honor_weapon"}));
    EXPECT_EQ(calls, 1);
    // The box counts as taken: the callback reports success and the 300 points are gone, though no
    // weapon could be made for the key.
    EXPECT_TRUE(result);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(Egos(), egos);
    EXPECT_EQ(Game().GetHonorPoint(), 700);
}

TEST_F(RandomBoxReplies, ARelicBoxListsTheKnownRelicsAndChargesEveryRecord) {
    const auto* rare = _130_Randombox::GetItem(7);
    // The rows are picked by key, so their types are checked first; with other rows the mission
    // check below would prove nothing.
    ASSERT_TRUE(rare && rare->_type == ERandomBoxType::Relic_Rare);
    const auto* magic = _130_Randombox::GetItem(6);
    ASSERT_TRUE(magic && magic->_type == ERandomBoxType::Relic_Magic);
    Game().pMissionData().Init();
    Game().SetStageBest(50);
    Game().SetRelicPiece_Magic(1000);
    const auto hard = Game().pMissionData().GetHardItem(Table_Enums::EQuestType::Relic_Gacha);
    ASSERT_NE(hard, nullptr);

    // pieces points to the getter of the currency the box costs, so one loop can check both. gacha
    // is the progress the mission should gain.
    struct Case {
        const _130_Randombox::Values* row;
        int32_t count;
        int64_t (GameData::*pieces)() const;
        int32_t gacha;
    };
    const Case cases[] = {{rare, 3, &GameData::GetRelicPiece_Rare, 3},
                          {magic, 3, &GameData::GetRelicPiece_Magic, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.row->_type));
        http->Script(ScriptedReply::Ok(SyncOk()));
        // Key 1 in the middle record has no row in the table. The records on either side of it
        // must still arrive, in their order.
        http->Script(ScriptedReply::Ok(R"({"status":1,"relics":[)" + Relic(501, 120011) + "," +
                                       Relic(502, 1) + "," + Relic(503, 120012) + "]}"));
        // Taken anew in each round, because the first box has already changed the relic list and
        // the mission.
        const int64_t before = (Game().*c.pieces)();
        const int32_t progress = hard->_progress;
        const size_t relics = Game().pRelicData().pRelics().size();
        int calls = 0;
        std::vector<std::shared_ptr<RelicInfo>> got;
        client->TakeRandomboxRelic_2(c.row, 6, c.count, 10, [&](bool ok, auto list) {
            ++calls;
            EXPECT_TRUE(ok);
            got = std::move(list);
        });
        Settle(calls);
        EXPECT_EQ(calls, 1);
        // An ASSERT, because the next lines index the list and must not run on a shorter one.
        ASSERT_EQ(got.size(), 2u) << "the record the table lacks is left out";
        EXPECT_EQ(got[0]->pServerID(), 501);
        EXPECT_EQ(got[1]->pServerID(), 503);
        EXPECT_EQ(Game().pRelicData().pRelics().size(), relics + 2);
        // Three records at 10 pieces each cost 30, including the one that is left out of the list.
        EXPECT_EQ((Game().*c.pieces)(), before - 30) << "charged by the records sent";
        EXPECT_EQ(hard->_progress, progress + c.gacha) << "only the rare box, by the count asked";
    }
}

TEST_F(RandomBoxReplies, OnlyTheFiveBoxCurrenciesAreCreditedAndTheListGoesOnWhole) {
    http->Script(ScriptedReply::Ok(SyncOk()));
    // Type 1 comes twice, and both counts must be credited: 40 + 2 makes the 42 obsidian below.
    http->Script(ScriptedReply::Ok(
        R"({"status":1,"takeItems":[{"itemType":1,"count":40},{"itemType":3,"count":9},{"itemType":24,"count":5},{"itemType":1,"count":2}]})"));
    const int64_t gems = Game().GetGem(), relicPoints = Game().GetRelicPoint();
    int calls = 0;
    WebClient::RandomBoxItems got;
    client->TakeRandomboxHonorAsset_2(4, 140, [&](bool ok, WebClient::RandomBoxItems items) {
        ++calls;
        EXPECT_TRUE(ok);
        got = std::move(items);
    });
    Settle(calls);
    ASSERT_EQ(SentCount(), 2u);
    // Sent(0) is the flush; the first argument of the call goes out as data_key in the request
    // after it.
    EXPECT_EQ(Opened(Sent(1))["data_key"], 4);
    EXPECT_EQ(calls, 1);
    // The caller gets the entries as they were sent: the two of type 1 are not merged, and the
    // uncredited gems are still listed.
    EXPECT_EQ(got.size(), 4u);
    EXPECT_EQ(Game().GetObsidian(), 42);
    EXPECT_EQ(Game().GetRelicPoint(), relicPoints + 5);
    EXPECT_EQ(Game().GetGem(), gems) << "gems are not a box currency";
    EXPECT_EQ(Game().GetHonorPoint(), 860);
}

// The free honor box restarts its timer whatever it gave; only currencies set the push.
TEST_F(RandomBoxReplies, TheFreeHonorBoxRegistersThePushOnlyForCurrencies) {
    struct Case {
        const char* reply;
        bool push;
    };
    // One reply for each kind of prize: an ego weapon, a relic and a list of currencies.
    const Case cases[] = {
        {R"({"status":1,"type":0,"ego_data_key":103104,"ego_id":91})", false},
        {R"({"status":1,"type":1,"relic":{"id":601,"data_key":120011,"option_grade":2}})", false},
        {R"({"status":1,"type":2,"takeItems":[{"itemType":9,"count":20}]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const size_t first = SentCount();
        // The map is static and outlives a round, so what an earlier one registered is cleared
        // first.
        GameOption::_dic_noti.clear();
        // Starting from 0 shows that the 86400 s checked below were set by this box.
        Game().pShopExchangeRemainTime_HonorFreeBox(0);
        Game().pSyncData().AddGold(1);  // held, not flushed: the free box asks no sync
        http->Script(ScriptedReply::Ok(c.reply));
        if (c.push) http->Script(ScriptedReply::Ok(R"({"status":1,"noti_id":"n1"})"));
        int calls = 0;
        client->TakeRandomBox_HonorFree([&](bool ok, auto, auto, auto) {
            ++calls;
            EXPECT_TRUE(ok);
        });
        Settle(calls);
        // The push is registered by a request of its own, which needs more frames to go out and be
        // answered.
        Frames(5);
        EXPECT_EQ(calls, 1);
        const std::vector<std::string> cmds = CmdsFrom(first);
        ASSERT_FALSE(cmds.empty());
        EXPECT_EQ(cmds[0], "/take_randombox_honor_free") << "no sync first";
        EXPECT_DOUBLE_EQ(Game().pShopExchangeRemainTime_HonorFreeBox(), 86400);
        // Compares two truth values: /noti_create must be the second and last request when a push
        // is due, and that pair must not appear otherwise.
        EXPECT_EQ(cmds.size() == 2 && cmds[1] == "/noti_create", c.push);
    }
}

TEST_F(RandomBoxReplies, AFailedFlushOrAnErrorStatusChangesNothingAndFailsOnce) {
    struct Case {
        std::vector<std::string> replies;
        std::vector<std::string> cmds;
        std::string box;
        size_t shown;  // a failed flush also shows the flush's own box
    };
    const Case cases[] = {
        {{(Game().pSyncData().AddGold(1), R"({"status":-101001002,"expected_sync_id":0})")},
         {"/sync_infos"},
         TableManager::GetString(WebClient::kTextSyncFailedFirst) + " (-101001002)",
         2},
        {{SyncOk(), R"({"status":-113106002})"},
         {"/sync_infos", "/take_randombox_crystal_sword_2"},
         "ERROR CODE : -113106002",
         1},
    };
    // Enough for the price of 250, so a charge made in spite of the failure would show as 250
    // left.
    Game().SetEgoPiece(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const size_t first = SentCount();
        boxes.clear();
        for (const auto& r : c.replies) http->Script(ScriptedReply::Ok(r));
        // Counted before the request, to show that a failed box adds no weapon.
        const size_t weapons = Game().pWeaponData().pWeapons().size();
        int calls = 0;
        client->TakeRandomboxCrystalSword_2(250, [&](bool ok, int normals, int shines) {
            ++calls;
            EXPECT_FALSE(ok);
            EXPECT_EQ(normals + shines, 0);
        });
        // Waits for the boxes first, not for the callback, then runs two more frames to show that
        // no further box turns up.
        for (int i = 0; i < 20 && boxes.size() < c.shown; ++i) Frames(1);
        Frames(2);
        ASSERT_EQ(boxes.size(), c.shown);
        EXPECT_EQ(boxes.back().text, c.box);
        while (!boxes.empty()) Press();
        // Runs once every box is closed, so the count holds whether the callback came before or
        // after the presses.
        Settle(calls);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(CmdsFrom(first), c.cmds);
        EXPECT_EQ(Game().GetEgoPiece(), 500);
        EXPECT_EQ(Game().pWeaponData().pWeapons().size(), weapons);
    }
}

}  // namespace
