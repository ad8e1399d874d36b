// Gold dropped in a fight goes to the server with the next flush of the sync batches,
// and the devserver takes it into the account.
#include <optional>
#include <tuple>

#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "core/ResourceManager.h"
#include "engine/platform/Device.h"
#include "fixtures/DevServerRoad.h"
#include "net/WebClient.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "ui/UIManager.h"

namespace {

using EItemType = Table_Enums::EItemType;

class DropsSyncRoad : public testing_support::DevServerRoadTest {
protected:
    void SetUp() override {
        DevServerRoadTest::SetUp();
        SortingLayers::Initialize();
        engine::Device::SetScreenSize(720, 1280);
        engine::SceneObject::Create("Map")->AddComponent<Map>();
        ResourceManager::Instance();
        engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>()->Init();
        UIManager::Create()->ShowPanel(EUIPanelType::DropItemCollector);
        drops = engine::SceneObject::Create("DropItemManager")->AddComponent<DropItemManager>();
    }

    DropItemManager* drops = nullptr;
};

TEST_F(DropsSyncRoad, TheServerTakesTheDroppedGoldFromTheBatch) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const int64_t syncId = loginSyncId;
    ASSERT_GE(syncId, 0);
    GameData& game = GameData::Instance();
    game.pSyncData().ClearInfos(syncId);
    game.SetGold(0);

    drops->SpawnItem(EItemType::Gold, {2.0f, 0.3f, 0.2f}, 40, true);  // four stage-1 monsters' gold
    driver.RunFor(1.2);
    ASSERT_EQ(game.GetGold(), 40);

    std::optional<int32_t> flushed;
    client->SyncInfos([&](int32_t r) { flushed = r; }, false);
    ASSERT_TRUE(RunUntil([&] { return flushed.has_value(); }));
    EXPECT_EQ(*flushed, 1);
    EXPECT_TRUE(roadUI.boxes.empty());

    // The account the server keeps now holds it: a fresh download brings it back.
    game.SetGold(0);
    std::optional<bool> downloaded;
    client->GetPlayer([&](bool ok, bool) { downloaded = ok; });
    ASSERT_TRUE(RunUntil([&] { return downloaded.has_value(); }));
    ASSERT_TRUE(*downloaded);
    EXPECT_EQ(game.GetGold(), 40);
}

}  // namespace
