#pragma once
// The pool of map objects and the stage treasure box's appearance: at each stage start
// a box may be offered, by the stage already paid, a boost chance and per-asset cooldowns.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/EntityManager.h"
#include "battle/MapObject_TresureBox.h"

class MapObjectManager : public EntityManager<MapObjectManager> {
public:
    using EItemType = Table_Enums::EItemType;

    static constexpr int32_t kPoolSize = 5;
    static constexpr int32_t kFallbackBoxKey = 112001;
    static constexpr int32_t kRollRange = 100000000;
    // One cooldown per asset kind, indexed by its value.
    static constexpr size_t kAssetKinds = static_cast<size_t>(EItemType::Select_5ego_weapon_ticket) + 1;

    const std::vector<MapObject*>& pMapObjects() const { return _mapObjects; }
    // The first treasure box on the lane, or none.
    MapObject_TresureBox* GetTresureBox() const;

    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnStartStage();
    MapObject_TresureBox* SpawnTreasureBox(const _112_stagebox::Values* treasureBoxInfo);
    void Despawn(Entity* entity) override;

    void Tick();
    void LateTick();

    // Seconds until a box of the kind may appear again; 0 for a kind outside the table.
    float GetTreasureBoxRemainTime(EItemType assetType) const;
    void SetTreasureBoxRemainTime(EItemType assetType, float seconds);

protected:
    void Awake() override;

private:
    static bool HasCooldown(EItemType assetType);

    std::vector<MapObject*> _mapObjects;
    std::array<float, kAssetKinds> _treasureBoxRemainTimes{};
};
