// Opened treasure boxes go to the server with the next flush: the devserver takes a
// batch whose boxes each report an amount of their own kind, and refuses forged ones.
#include <optional>
#include <tuple>

#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
#include "battle/Map.h"
#include "battle/MapObjectManager.h"
#include "battle/SortingLayers.h"
#include "core/ResourceManager.h"
#include "engine/platform/Device.h"
#include "fixtures/DevServerRoad.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/_112_stagebox.h"
#include "ui/UIManager.h"

namespace {

using EItemType = Table_Enums::EItemType;

// The bundled stage boxes: a gold one, an obsidian one (100 to 500) and a gem one (5).
constexpr int32_t kGoldBox = 112001, kObsidianBox = 112002, kGemBox = 112003;

class TreasureSyncRoad : public testing_support::DevServerRoadTest {
protected:
    void SetUp() override {
        DevServerRoadTest::SetUp();
        SortingLayers::Initialize();
        engine::Device::SetScreenSize(720, 1280);
        engine::SceneObject::Create("Map")->AddComponent<Map>();
        ResourceManager::Instance();
        engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>()->Init();
        UIManager::Create()->ShowPanel(EUIPanelType::DropItemCollector);
        engine::SceneObject::Create("DropItemManager")->AddComponent<DropItemManager>();
        boxes = engine::SceneObject::Create("MapObjectManager")->AddComponent<MapObjectManager>();
        Game().SetMonsterGold(25);
        Game().pAbilityData().SetGoldBoxRate(0.5f);
        Game().pAbilityData().SetGoldBoxJackpotChance(0);
    }

    static GameData& Game() { return GameData::Instance(); }
    static SyncData& Sync() { return Game().pSyncData(); }

    // A box of the row put on the lane and opened, at the next stage.
    void Open(int32_t key) {
        const auto* row = _112_stagebox::GetItem(key);
        ASSERT_NE(row, nullptr) << key;
        Game().SetStageCur(Game().GetStageCur() + 1);
        boxes->SpawnTreasureBox(row)->Take();
    }
    int32_t Flush() {
        std::optional<int32_t> flushed;
        client->SyncInfos([&](int32_t r) { flushed = r; }, false);
        EXPECT_TRUE(RunUntil([&] { return flushed.has_value(); }));
        return flushed.value_or(0);
    }
    int64_t ServerGold() {
        Game().SetGold(-1);
        std::optional<bool> downloaded;
        client->GetPlayer([&](bool ok, bool) { downloaded = ok; });
        EXPECT_TRUE(RunUntil([&] { return downloaded.has_value(); }));
        EXPECT_TRUE(downloaded.value_or(false));
        return Game().GetGold();
    }

    MapObjectManager* boxes = nullptr;
};

TEST_F(TreasureSyncRoad, BoxesOfEveryKindFlushTogetherAndAgain) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const int64_t syncId = loginSyncId;
    ASSERT_GE(syncId, 0);
    Sync().ClearInfos(syncId);
    Open(kGemBox);
    Open(kObsidianBox);
    Open(kGoldBox);
    ASSERT_EQ(Sync().GetLastSyncInfo()->_tresureBoxCount, 3);
    EXPECT_EQ(Flush(), 1);
    // The next flush with more boxes, a gold one first.
    Open(kGoldBox);
    Open(kGemBox);
    Open(kGoldBox);
    EXPECT_EQ(Flush(), 1);
    EXPECT_TRUE(roadUI.boxes.empty());
}

TEST_F(TreasureSyncRoad, ForgedBoxAmountsAreRefusedAndChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const int64_t syncId = loginSyncId;
    ASSERT_GE(syncId, 0);
    const int64_t gold = ServerGold();
    struct Case {
        const char* name;
        int32_t box;
        int64_t gem, obsidian;  // -1: none added
    };
    const Case cases[] = {
        {"a gem amount above the row's most", kGemBox, -1, -1},
        {"the gold box's amount as a gem entry", kGoldBox, 12, -1},
        {"two amounts for one box", kGemBox, -1, 100},
        {"an obsidian amount below the row's least", kObsidianBox, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sync().ClearInfos(syncId);
        Open(c.box);
        SyncInfo& batch = *Sync().GetLastSyncInfo();
        if (c.box == kGemBox && c.obsidian < 0) batch._treasureBox_Gem = {6};
        if (c.box == kObsidianBox) batch._treasureBox_Obsidian = {99};
        if (c.gem >= 0) batch._treasureBox_Gem.push_back(c.gem);
        if (c.obsidian >= 0) batch._treasureBox_Obsidian.push_back(c.obsidian);
        Sync().AddGold(70);
        EXPECT_NE(Flush(), 1);
        EXPECT_EQ(ServerGold(), gold);
    }
    // The refused batches took no sync id: an honest one with it goes through. The forged
    // gold box's pieces may still be on their way to the collector in a slow run, and what
    // lands rides with this batch, which pays exactly what it carries.
    Sync().ClearInfos(syncId);
    Open(kGemBox);
    Sync().AddGold(70);
    const int64_t carried = Sync().GetLastSyncInfo()->_addGold;
    EXPECT_GE(carried, 70);
    EXPECT_EQ(Flush(), 1);
    EXPECT_EQ(ServerGold(), gold + carried);
}

}  // namespace
