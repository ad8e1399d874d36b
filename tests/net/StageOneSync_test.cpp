// A short fight on stage 1 earns gold through its kills; the next flush of the sync
// batches carries it to the devserver, which takes it into the account.
#include <optional>
#include <tuple>

#include "engine/platform/Device.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerRoad.h"
#include "fixtures/StageOneFight.h"
#include "state/SyncData.h"

namespace {

class StageOneSyncRoad : public testing_support::DevServerRoadTest {
protected:
    void SetUp() override {
        DevServerRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
    }
    void TearDown() override {
        fight.Stop();
        DevServerRoadTest::TearDown();
    }

    bool GetPlayer() {
        std::optional<bool> downloaded;
        client->GetPlayer([&](bool ok, bool) { downloaded = ok; });
        return RunUntil([&] { return downloaded.has_value(); }) && *downloaded;
    }

    testing_support::StageOneFight fight;
};

struct Kills : ObserverSystem::Listener {
    int n = 0;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        const auto* die = msg.As<ObserverSystem::Msg::OnCharacterDie>();
        if (die && dynamic_cast<const Monster*>(die->_character)) ++n;
    }
};

TEST_F(StageOneSyncRoad, TheGoldOfAFewKillsIsFlushedAndTheServerKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const int64_t syncId = loginSyncId;
    ASSERT_GE(syncId, 0);
    GameData& game = GameData::Instance();
    // The account starts with gold of its own, so a lost or doubled delta shows.
    ASSERT_TRUE(Control({{"action", "set_currency"},
                         {"device_id", engine::Device::UniqueId()},
                         {"currency", "gold"},
                         {"value", "1000"}}));
    ASSERT_NO_FATAL_FAILURE(fight.Build(5));
    ASSERT_TRUE(GetPlayer());
    const int64_t serverGold = game.GetGold();
    game.SetStageCur(1);
    game.SetMonsterGold(testing_support::StageOneFight::kMonsterGold);
    game.pSyncData().ClearInfos(syncId);

    Kills kills;
    ObserverSystem::Handler::RegListner(&kills, ObserverSystem::EType::OnCharacterDie);
    testing_support::StageOneFight::Start();
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 40 && kills.n < 4; ++i) driver.RunFrame(kFrame);
    ObserverSystem::Handler::RemoveListner(&kills);
    ASSERT_GE(kills.n, 4) << "a few kills in 40 s";
    fight.Stop();
    driver.RunFor(1.5, kFrame);  // the last pieces land and their icons arrive

    const int64_t earned = game.GetGold() - serverGold;
    ASSERT_GT(earned, 0);
    EXPECT_EQ(earned % testing_support::StageOneFight::GoldPerKill(), 0);
    EXPECT_EQ(game.pSyncData().GetLastSyncInfo()->_addGold, earned);

    std::optional<int32_t> flushed;
    client->SyncInfos([&](int32_t r) { flushed = r; }, false);
    ASSERT_TRUE(RunUntil([&] { return flushed.has_value(); }));
    EXPECT_EQ(*flushed, 1);
    EXPECT_TRUE(roadUI.boxes.empty());

    // A fresh download shows the same gold.
    const int64_t shown = game.GetGold();
    game.SetGold(0);
    ASSERT_TRUE(GetPlayer());
    EXPECT_EQ(game.GetGold(), shown);
    EXPECT_EQ(game.GetGold(), serverGold + earned);
    EXPECT_EQ(serverGold, 1000);
}

}  // namespace
