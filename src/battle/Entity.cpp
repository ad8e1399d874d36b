#include "battle/Entity.h"

#include <unordered_map>
#include <vector>

#include "battle/Character.h"
#include "battle/Map.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/World.h"
#include "engine/scene/SceneObject.h"
#include "state/GlobalData.h"

namespace {
using KeyMap = std::unordered_map<int32_t, int32_t>;
// Spawned entities by key.
KeyMap& LiveKeys() {
    static KeyMap keys;
    static const bool registered =
        (engine::world::RegisterReset("Entity.LiveKeys", [] { keys.clear(); }), true);
    (void)registered;
    return keys;
}
// Nodes of released keys, reused by the next spawns: drops and shots come and go every
// frame, and a fresh node each time would be an allocation per spawn. All are kept: there
// are never more than the most entities that were live at once, and a burst of deaths
// spawns as many drops as the one before.
std::vector<KeyMap::node_type>& FreeNodes() {
    static std::vector<KeyMap::node_type> nodes;
    static const bool registered =
        (engine::world::RegisterReset("Entity.FreeNodes", [] { nodes.clear(); }), true);
    (void)registered;
    return nodes;
}

void Hold(int32_t key) {
    auto& keys = LiveKeys();
    if (auto it = keys.find(key); it != keys.end()) {
        ++it->second;
        return;
    }
    auto& nodes = FreeNodes();
    if (nodes.empty()) {
        keys.emplace(key, 1);
        return;
    }
    KeyMap::node_type node = std::move(nodes.back());
    nodes.pop_back();
    node.key() = key;
    node.mapped() = 1;
    keys.insert(std::move(node));
}

void Release(int32_t key) {
    auto& keys = LiveKeys();
    auto it = keys.find(key);
    if (it == keys.end() || --it->second > 0) return;
    FreeNodes().push_back(keys.extract(it));
}
}  // namespace

int32_t Entity::NextUniqueKey() {
    static const bool registered =
        (engine::world::RegisterReset("GlobalData._uniqueKey", [] { GlobalData::_uniqueKey = 1; }), true);
    (void)registered;
    // Bounded: at most every key once, and there are never a million live entities.
    for (int32_t tries = 0; tries <= GlobalData::_uniqueKeyMax; ++tries) {
        int32_t key = GlobalData::_uniqueKey;
        if (key < 1 || key > GlobalData::_uniqueKeyMax) key = 1;
        GlobalData::_uniqueKey = key >= GlobalData::_uniqueKeyMax ? 1 : key + 1;
        if (!IsKeyLive(key)) return key;
    }
    return GlobalData::_uniqueKey;
}

bool Entity::IsKeyLive(int32_t key) {
    return LiveKeys().count(key) != 0;
}

void Entity::Awake() {
    _gbj = gameObject();
    _trans = gameObject();
}

void Entity::OnDestroy() {
    if (_isSpawned) Release(_uniqueKey);
    _isSpawned = false;
    if (_laneAt[0] >= 0)
        if (Map* map = Map::Instance()) map->Restated(static_cast<Character*>(this));  // it reads as down now
}

void Entity::Init(int32_t uniqueKey, EEntityType entityType) {
    _uniqueKey = uniqueKey;
    _entityType = entityType;
    if (_laneAt[0] >= 0)
        if (Map* map = Map::Instance()) map->Invalidate();  // the lane finds fighters by key
}

void Entity::OnSpawn() {
    if (!_isSpawned) Hold(_uniqueKey);
    const bool rose = !_isSpawned;
    _isSpawned = true;
    if (rose && _laneAt[0] >= 0)
        if (Map* map = Map::Instance())
            map->Restated(static_cast<Character*>(this));  // it no longer reads as down
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnEntiySpawn(this));
}

void Entity::Despawn() {
    if (!_isSpawned) return;
    _isSpawned = false;
    Release(_uniqueKey);
    if (Map* map = Map::Instance()) map->RemoveFromMap(this);
    StopAllRoutines();
    engine::routine::StopByOwner(_gbj);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnEntiyDespawn(this));
}

void Entity::OnLaneMoved() {
    if (Map* map = Map::Instance()) map->Moved(this);
}

void Entity::ApplyPos() {
    if (_trans) _trans->SetPosition(pRealPos());
}

void Entity::LateTick() {
    if (_isSpawned) ApplyPos();
}
