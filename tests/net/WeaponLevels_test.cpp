// Gold and soul levels over real HTTP: levels bought on the client reach the devserver in
// the next flush and come back in the downloads (also after the server restarts), a
// rebirth takes the gold levels on both sides, and a batch whose levels the server cannot
// take is refused whole, leaving the account as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/CameraManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "core/BuildSettings.h"
#include "core/FSMSystem.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/platform/Device.h"
#include "fixtures/WeaponRoad.h"
#include "net/WebClient.h"
#include "stage/GameState_Stage_Enter.h"
#include "stage/GameState_Stage_Rebirth.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "tables/TableManager.h"
#include "tables/_111_passive_skill.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using Buffs = std::optional<std::vector<const _111_passive_skill::Values*>>;
using Ints = std::vector<int64_t>;

// A new account's weapon: 103101 with id 1 at gold level 1 in slot 0.
constexpr int64_t kFirstId = 1;
constexpr int32_t kPassiveAt10 = 111007;
constexpr int32_t kSyncInvalid = -101001002;

class WeaponLevelsRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        // A server that keeps its accounts in a file, so a restart can be seen through.
        ASSERT_NO_FATAL_FAILURE(Restart());
    }

    static GameData& Game() { return GameData::Instance(); }

    void Restart() {
        server.Stop();
        auto passphrase = BuildSettings::RequireText(WebClient::kPassphraseSetting);
        auto iv = BuildSettings::RequireText("core.string_cipher.iv");
        ASSERT_TRUE(passphrase && iv);
        ASSERT_TRUE(server.StartWithCipher(*passphrase, *iv, TempDir(),
                                           {"--state", (TempDir() / "accounts.json").string()}))
            << server.Error();
        client->pChannelUrl(server.BaseUrl());
        GlobalData::Instance()._channel_data.reset();
    }
    // Logs in (again) and downloads the account; the queue opens at the id the server expects.
    void Download() {
        client->GetChannelData();
        ASSERT_TRUE(RunUntil([&] { return GlobalData::Instance()._channel_data != nullptr; }));
        ASSERT_TRUE(client->SelectServer(1));
        std::optional<bool> login;
        client->Login([&](bool ok, int64_t syncId, int32_t, int32_t) {
            login = ok;
            loginSyncId = syncId;
        });
        ASSERT_TRUE(RunUntil([&] { return login.has_value(); }));
        ASSERT_TRUE(*login);
        Game().pSyncData().ClearInfos(loginSyncId);
        ASSERT_NO_FATAL_FAILURE(Refresh());
    }
    // A fresh download of the account and its weapons, blocks rebuilt as the game entry does.
    void Refresh() {
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        WeaponManager::RefreshAll(true);
    }
    int32_t FlushStatus() {
        std::optional<int32_t> flushed;
        client->SyncInfos([&](int32_t r) { flushed = r; }, false);
        EXPECT_TRUE(RunUntil([&] { return flushed.has_value(); }));
        return flushed.value_or(0);
    }
    void Flush() { ASSERT_EQ(FlushStatus(), 1) << testing::PrintToString(roadUI.BoxTexts()); }

    static WeaponInfo_Ego* EgoOf(int64_t id) {
        WeaponData& data = Game().pWeaponData();
        for (const auto& w : data.pWeapons())
            if (auto* ego = dynamic_cast<WeaponInfo_Ego*>(w.get()); ego && ego->GetServerID() == id)
                return ego;
        for (const auto& slot : data.pEquips())
            if (auto* ego = dynamic_cast<WeaponInfo_Ego*>(slot.pWeapon().get());
                ego && ego->GetServerID() == id)
                return ego;
        return nullptr;
    }
    static SyncInfo& Batch() { return *Game().pSyncData().GetLastSyncInfo(); }
    static std::vector<int32_t> Keys(const Buffs& buffs) {
        std::vector<int32_t> keys;
        if (buffs)
            for (const auto* row : *buffs) keys.push_back(row->_key);
        return keys;
    }

    struct Levels {
        int32_t gold, soul;
        int64_t consumed;
        bool operator==(const Levels&) const = default;
        friend void PrintTo(const Levels& l, std::ostream* os) {
            *os << "gold " << l.gold << ", soul " << l.soul << ", consumed " << l.consumed;
        }
    };
    static Levels LevelsOf(int64_t id) {
        const WeaponInfo_Ego* ego = EgoOf(id);
        return ego ? Levels{ego->GetLevelGold(), ego->GetLevelSoul(), ego->GetConsumedSoul()}
                   : Levels{-1, -1, -1};
    }
};

TEST_F(WeaponLevelsRoad, LevelsBoughtOnTheClientReachTheServerAndOutliveItsRestart) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "20"}, {"best", "20"}}));  // the cap is 30
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gold"}, {"value", "100000"}}));
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "soul"}, {"value", "5000000"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(LevelsOf(kFirstId), (Levels{1, 0, 0}));
    const int64_t powerBefore = WeaponManager::GetTeamAttPower();

    // Ten gold levels from 1: levels 1..9 cost 10L + 10 each, level 10 costs 120.
    Buffs buffs;
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(EgoOf(kFirstId), 10, buffs, true));
    EXPECT_EQ(Keys(buffs), (std::vector<int32_t>{kPassiveAt10}));
    EXPECT_EQ(Batch()._goldLevelUpInfos, (Ints{kFirstId, 10}));
    EXPECT_EQ(Batch()._addGold, -660);
    // Ten soul levels from 0: the table's 2,000,000.
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Soul(EgoOf(kFirstId), 10, buffs));
    EXPECT_EQ(Keys(buffs), (std::vector<int32_t>{kPassiveAt10}));
    EXPECT_EQ(Batch()._soulLevelUpInfos, (Ints{kFirstId, 10, 2'000'000}));
    const int64_t power = WeaponManager::GetTeamAttPower();
    EXPECT_GT(power, powerBefore);
    ASSERT_NO_FATAL_FAILURE(Flush());

    // What the server keeps gives the same weapon, the same balances and the same power.
    Game().SetGold(0);
    Game().SetSoul(0);
    ASSERT_NO_FATAL_FAILURE(Refresh());
    EXPECT_EQ(LevelsOf(kFirstId), (Levels{11, 10, 2'000'000}));
    EXPECT_EQ(Game().GetGold(), 100000 - 660);
    EXPECT_EQ(Game().GetSoul(), 3'000'000);
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), power);

    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(LevelsOf(kFirstId), (Levels{11, 10, 2'000'000}));
    EXPECT_EQ(Game().GetSoul(), 3'000'000);
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), power);
}

TEST_F(WeaponLevelsRoad, ABatchWithLevelsTheServerCannotTakeIsRefusedWholeAndChangesNothing) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "20"}, {"best", "20"}}));  // the cap is 30
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gold"}, {"value", "100000"}}));
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "soul"}, {"value", "1000000"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(LevelsOf(kFirstId), (Levels{1, 0, 0}));
    // Gold level 1 to 2 costs 20 at most; soul levels 0 to 5 cost 500,000.
    struct Case {
        const char* what;
        Ints gold;
        int64_t addGold;
        Ints soul;
    };
    const Case cases[] = {
        {"a display weapon's id", {0, 1}, -20, {}},
        {"a weapon the account does not have", {999, 1}, -20, {}},
        {"no level", {kFirstId, 0}, -1, {}},
        {"past the cap of 30", {kFirstId, 30}, -100000, {}},
        {"more gold than the levels cost in full", {kFirstId, 1}, -21, {}},
        {"soul levels for the wrong price", {}, 0, {kFirstId, 5, 499'999}},
        {"soul levels past the cap", {}, 0, {kFirstId, 31, 20'000 * 31 * 31}},
        {"more soul than the account holds", {}, 0, {kFirstId, 10, 2'000'000}},
        {"a gold and a soul level where only the soul is wrong", {kFirstId, 1}, -20, {kFirstId, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t id = Batch()._syncID;
        // A drop of soul in the same batch is lost with it.
        Game().pSyncData().AddDropedSoul(77);
        Batch()._goldLevelUpInfos = c.gold;
        Batch()._addGold = c.addGold;
        Batch()._soulLevelUpInfos = c.soul;
        roadUI.boxes.clear();
        EXPECT_EQ(FlushStatus(), kSyncInvalid);
        Game().pSyncData().ClearInfos(id);
        ASSERT_NO_FATAL_FAILURE(Refresh());
        EXPECT_EQ(LevelsOf(kFirstId), (Levels{1, 0, 0}));
        EXPECT_EQ(Game().GetGold(), 100000);
        EXPECT_EQ(Game().GetSoul(), 1'000'000);
        EXPECT_EQ(Game().GetDropedSoul(), 0);
    }

    // The same batches made right are taken.
    Batch()._goldLevelUpInfos = {kFirstId, 1};
    Batch()._addGold = -20 + 50;  // a kill's gold at stage 20 in the same batch
    Batch()._soulLevelUpInfos = {kFirstId, 5, 500'000};
    ASSERT_NO_FATAL_FAILURE(Flush());
    ASSERT_NO_FATAL_FAILURE(Refresh());
    EXPECT_EQ(LevelsOf(kFirstId), (Levels{2, 5, 500'000}));
    EXPECT_EQ(Game().GetGold(), 100000 - 20 + 50);
    EXPECT_EQ(Game().GetSoul(), 500'000);
}

TEST_F(WeaponLevelsRoad, ALevelWhosePricePassesSixtyFourBitsIsNeverTaken) {
    // A best stage so far on that the cap lets a weapon stand at gold level 10,000,000,
    // whose next level costs about 10^19.
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "1"}, {"best", "1000000000"}}));
    ASSERT_TRUE(Seed({{"action", "grant_ego_weapon"}, {"key", "103201"}, {"gold_level", "10000000"}}));
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gold"}, {"value", "9000000000000000000"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    constexpr int64_t kGranted = 2;
    ASSERT_EQ(LevelsOf(kGranted).gold, 10'000'000);

    // The client will not buy it.
    Buffs buffs;
    EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Gold(EgoOf(kGranted), 1, buffs, true));
    EXPECT_FALSE(Game().pSyncData().IsChaned());
    // Nor will the server take it at any price the batch may claim.
    for (int64_t addGold : {int64_t{-1}, int64_t{0}, int64_t{-8'000'000'000'000'000'000}}) {
        SCOPED_TRACE(addGold);
        const int64_t id = Batch()._syncID;
        Batch()._goldLevelUpInfos = {kGranted, 1};
        Batch()._addGold = addGold;
        EXPECT_EQ(FlushStatus(), kSyncInvalid);
        Game().pSyncData().ClearInfos(id);
    }
    ASSERT_NO_FATAL_FAILURE(Refresh());
    EXPECT_EQ(LevelsOf(kGranted).gold, 10'000'000);
    EXPECT_EQ(Game().GetGold(), 9'000'000'000'000'000'000);
}

// The rebirth state as the game runs it, for a rebirth the server has granted.
class WeaponLevelsRebirthRoad : public WeaponLevelsRoad {
protected:
    void SetUp() override {
        WeaponLevelsRoad::SetUp();
        TableManager::SetLanguage(ELanguage::English);
        SortingLayers::Initialize();
        engine::Device::SetScreenSize(720, 1280);
        engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
        SoundManager::Instance()->Preload();
        engine::SceneObject::Create("Map")->AddComponent<Map>();
        ResourceManager::Instance();
        engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>()->Init();
        UIManager::Create();
        auto* owner = engine::SceneObject::Create("Game");
        fsm.AddState<GameState_Stage_Enter>(owner, EGameState::Stage_Enter);
        fsm.AddState<GameState_Stage_Rebirth>(owner, EGameState::Stage_Rebirth);
        fsm.ChangeState(EGameState::Stage_Enter, true, {false, false, false, false, 0.0f});
    }
    FSMSystem<EGameState> fsm;
};

TEST_F(WeaponLevelsRebirthRoad, ARebirthTakesTheGoldLevelsOnBothSidesEvenThoseBoughtOnTheWayOut) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "120"}, {"best", "150"}}));
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gold"}, {"value", "1000000"}}));
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "soul"}, {"value", "1000000"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    Buffs buffs;
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(EgoOf(kFirstId), 10, buffs, true));
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Soul(EgoOf(kFirstId), 5, buffs));
    ASSERT_NO_FATAL_FAILURE(Flush());

    // The rebirth flushes, the server grants it (no soul dropped: nothing to bank), and
    // more gold levels are bought while the party runs off.
    std::optional<bool> granted;
    client->Rebirth(0, 0, 0.0f, 0.0f, 0.1f, [&](bool ok, int64_t) { granted = ok; });
    ASSERT_TRUE(RunUntil([&] { return granted.has_value(); }));
    ASSERT_TRUE(*granted) << testing::PrintToString(roadUI.BoxTexts());
    fsm.ChangeState(EGameState::Stage_Rebirth, true, {int64_t{0}, int64_t{0}});
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(EgoOf(kFirstId), 5, buffs, true));
    ASSERT_TRUE(RunUntil([&] { return Game().GetRebirthCount() == 1; }));
    EXPECT_EQ(LevelsOf(kFirstId), (Levels{0, 5, 500'000}));
    EXPECT_EQ(Game().GetGold(), 0);

    // The next flush leaves the server at the same levels, and levels go on from there.
    ASSERT_NO_FATAL_FAILURE(Flush());
    ASSERT_NO_FATAL_FAILURE(Refresh());
    EXPECT_EQ(LevelsOf(kFirstId), (Levels{0, 5, 500'000}));
    EXPECT_EQ(Game().GetGold(), 0);
    Game().SetGold(30);
    Game().pSyncData().AddGold(30);                                                     // a kill's gold
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(EgoOf(kFirstId), 2, buffs, true));  // 10 + 20
    ASSERT_NO_FATAL_FAILURE(Flush());
    ASSERT_NO_FATAL_FAILURE(Refresh());
    EXPECT_EQ(LevelsOf(kFirstId), (Levels{2, 5, 500'000}));
    EXPECT_EQ(Game().GetGold(), 0);
}

}  // namespace
