/*
 * Decides at a stage start whether a treasure box appears and of which kind, then spawns it from
 * the pool and keeps the list of live map objects. Awake subscribes to the stage event, OnEvent
 * passes it to OnStartStage, and SpawnTreasureBox adds the box to the list that Tick, LateTick and
 * GetTresureBox walk. The cooldown table carries over from stage to stage: offering a box sets its
 * kind's time and Tick counts it down.
 */
#include "battle/MapObjectManager.h"

#include <algorithm>

#include "battle/Map.h"
#include "battle/TreasureBoxArt.h"
#include "core/ChanceCalculator.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"

void MapObjectManager::Awake() {
    pEntityType(EEntityType::MapObject);
    EntityManager::Awake();
    TreasureBoxArt::Register();
    InitPool<MapObject_TresureBox>(kPoolSize);
    _mapObjects.reserve(kPoolSize);
    _treasureBoxRemainTimes.fill(0.0f);
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnStartStage);
}

MapObject_TresureBox* MapObjectManager::GetTresureBox() const {
    for (MapObject* object : _mapObjects)
        if (auto* box = dynamic_cast<MapObject_TresureBox*>(object)) return box;
    return nullptr;
}

void MapObjectManager::OnEvent(const ObserverSystem::Msg::Base& msg) {
    EntityManager::OnEvent(msg);
    if (msg.As<ObserverSystem::Msg::OnStartStage>()) OnStartStage();
}

bool MapObjectManager::HasCooldown(EItemType assetType) {
    const auto index = static_cast<int64_t>(assetType);
    return index >= 0 && index < static_cast<int64_t>(kAssetKinds);
}

float MapObjectManager::GetTreasureBoxRemainTime(EItemType assetType) const {
    return HasCooldown(assetType) ? _treasureBoxRemainTimes[static_cast<size_t>(assetType)] : 0.0f;
}

void MapObjectManager::SetTreasureBoxRemainTime(EItemType assetType, float seconds) {
    if (HasCooldown(assetType)) _treasureBoxRemainTimes[static_cast<size_t>(assetType)] = seconds;
}

void MapObjectManager::OnStartStage() {
    GameData& game = GameData::Instance();
    // Opening a box records the current stage, so a stage pays at most once; a box left unopened
    // does not use the stage up.
    if (game.pTresureBoxStage() >= game.GetStageCur()) return;
    if (!ChanceCalculator::IsSuccess(game.pAbilityData().GetTresureBoxChance(), 1)) return;

    auto& rows = _112_stagebox::_list();
    const auto count = static_cast<int32_t>(rows.size());
    if (count <= 0) return;
    const int32_t step = kRollRange / count;
    const int32_t r = engine::random::Range(0, kRollRange);
    // The rows share the roll range equally. With 3 rows the step is 33333333, so a roll of
    // 99999999 divides to 3 and the min brings it back to the last index, 2.
    const int32_t index = std::min(step > 0 ? r / step : 0, count - 1);
    const _112_stagebox::Values* row = rows[static_cast<size_t>(index)];
    if (!row) return;

    if (row->_asset_type != EItemType::Gold) {
        // A kind without a cooldown slot is never offered: the plain box stands in, as
        // for a kind still cooling down.
        if (HasCooldown(row->_asset_type) && GetTreasureBoxRemainTime(row->_asset_type) < 0) {
            // The wait starts when the box is offered, not when it is opened. The test above needs
            // a time below zero, so the zeros set in Awake hold a kind back until a Tick has
            // counted.
            SetTreasureBoxRemainTime(row->_asset_type, static_cast<float>(row->_cooltime));
        } else {
            row = _112_stagebox::GetItem(kFallbackBoxKey);
            if (!row) return;
        }
    }
    SpawnTreasureBox(row);
}

MapObject_TresureBox* MapObjectManager::SpawnTreasureBox(const _112_stagebox::Values* treasureBoxInfo) {
    auto* box = Spawn<MapObject_TresureBox>("");
    // Grows with room to spare: a sixth object finds the 5 reserved places full and raises the
    // capacity to 16.
    if (_mapObjects.size() + 1 > _mapObjects.capacity()) _mapObjects.reserve(_mapObjects.size() + 1 + 10);
    _mapObjects.push_back(box);
    box->Init(treasureBoxInfo);
    if (Map* map = Map::Instance()) box->pPos(map->GetPos_TreasureBox());
    box->ApplyPos();
    return box;
}

void MapObjectManager::Despawn(Entity* entity) {
    EntityManager::Despawn(entity);
    if (!entity || entity->pEntityType() != _entityType) return;
    auto it = std::find(_mapObjects.begin(), _mapObjects.end(), entity);
    if (it != _mapObjects.end()) _mapObjects.erase(it);
}

void MapObjectManager::Tick() {
    // Walks a copy, because an object that leaves the lane during its own Tick is erased from
    // _mapObjects, which would invalidate the loop's iterators.
    const std::vector<MapObject*> live = _mapObjects;
    for (MapObject* object : live)
        if (object) object->Tick();
    const float dt = engine::Time::deltaTime();
    for (float& remain : _treasureBoxRemainTimes) remain -= dt;
}

void MapObjectManager::LateTick() {
    const std::vector<MapObject*> live = _mapObjects;
    for (MapObject* object : live)
        if (object) object->LateTick();
}
