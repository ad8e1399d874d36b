#pragma once
// A lane with its camera, the panel manager with the collector up, and the drop manager:
// what a fight needs for a dying monster's rewards to reach the account.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
#include "core/ResourceManager.h"
#include "engine/platform/Device.h"
#include "stage/UICom_DropItemCollector_Item.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "ui/UIManager.h"

namespace battle_test {

class DropsWorld : public BattleWorld {
protected:
    using EItemType = Table_Enums::EItemType;

    void SetUp() override {
        BattleWorld::SetUp();
        engine::Device::SetScreenSize(720, 1280);
        LaneAnchors();
        MakeLane()->Init(nullptr, false);
        ResourceManager::Instance();
        camera = engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>();
        camera->Init();
        ui = UIManager::Create();
        collector = dynamic_cast<UIPanel_DropItemCollector*>(ui->ShowPanel(EUIPanelType::DropItemCollector));
        ASSERT_NE(collector, nullptr);
        drops = engine::SceneObject::Create("DropItemManager")->AddComponent<DropItemManager>();
    }

    // What a dying monster does with one of its rewards: drops it at its body centre.
    void Kill(EItemType type, int64_t count, bool isAddAsset = true, engine::Vec3 at = {2.0f, 0.3f, 0.2f}) {
        drops->SpawnItem(type, at, count, isAddAsset);
    }

    static GameData& Game() { return GameData::Instance(); }
    static SyncInfo& Batch() { return *GameData::Instance().pSyncData().GetLastSyncInfo(); }

    // The icons of a kind now flying.
    int Flying(EItemType type) const {
        int n = 0;
        for (const auto& ref : collector->Pool(UIPanel_DropItemCollector::PoolIndex(type)))
            if (ref && ref->pGbj()->activeSelf()) ++n;
        return n;
    }

    CameraManager* camera = nullptr;
    UIManager* ui = nullptr;
    UIPanel_DropItemCollector* collector = nullptr;
    DropItemManager* drops = nullptr;
};

}  // namespace battle_test
