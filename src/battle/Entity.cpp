#include "battle/Entity.h"

#include <algorithm>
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
// How many spawned entities hold each key. Keys are handed out in turn, so the spawns of a
// burst count in neighbouring slots of one array instead of writing a map node each; a key
// outside the range the keys are handed out from is counted in a map.
class LiveKeyCounts {
public:
    void Hold(int32_t key) {
        if (!InRange(key)) {
            ++_outside[key];
            return;
        }
        const auto i = static_cast<size_t>(key);
        if (i >= _dense.size()) _dense.resize(std::min(std::max(i + 1, _dense.size() * 2), kDense), 0);
        ++_dense[i];
    }
    void Release(int32_t key) {
        if (!InRange(key)) {
            const auto it = _outside.find(key);
            if (it != _outside.end() && --it->second <= 0) _outside.erase(it);
            return;
        }
        const auto i = static_cast<size_t>(key);
        if (i < _dense.size() && _dense[i] > 0) --_dense[i];
    }
    bool IsLive(int32_t key) const {
        if (!InRange(key)) return _outside.count(key) != 0;
        const auto i = static_cast<size_t>(key);
        return i < _dense.size() && _dense[i] > 0;
    }
    void Clear() {
        _dense.clear();
        _outside.clear();
    }

private:
    static constexpr size_t kDense = static_cast<size_t>(GlobalData::_uniqueKeyMax) + 1;
    static bool InRange(int32_t key) { return key >= 0 && static_cast<size_t>(key) < kDense; }
    std::vector<uint32_t> _dense;
    std::unordered_map<int32_t, int32_t> _outside;
};

LiveKeyCounts& LiveKeys() {
    static LiveKeyCounts keys;
    static const bool registered =
        (engine::world::RegisterReset("Entity.LiveKeys", [] { keys.Clear(); }), true);
    (void)registered;
    return keys;
}

void Hold(int32_t key) {
    LiveKeys().Hold(key);
}

void Release(int32_t key) {
    LiveKeys().Release(key);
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
    return LiveKeys().IsLive(key);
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
