#pragma once
// The base of every battle object: a logical lane position, a kind and a unique key by
// which the lane, the hit queue, buffs and projectiles find it again. Pooled by the
// manager of its kind, never destroyed during play.
#include <cstdint>

#include "battle/BattleEnums.h"
#include "core/IGameTick.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TreeLines.h"

namespace engine {
class SceneObject;
}

class Entity : public engine::Component, public IGameTick {
public:
    engine::SceneObject* pGbj() const { return _gbj; }
    engine::SceneObject* pTrans() const { return _trans; }
    bool pIsSpawned() const { return _isSpawned; }
    EEntityType pEntityType() const { return _entityType; }
    int32_t pUniqueKey() const { return _uniqueKey; }
    void pUniqueKey(int32_t key) { _uniqueKey = key; }

    engine::Vec3 pPos() const { return _pos; }
    void pPos(engine::Vec3 pos) {
        const bool movedAlong = pos.x != _pos.x;
        _pos = pos;
        if (movedAlong && _laneAt[0] >= 0) OnLaneMoved();
    }
    // Where it is drawn: depth shows as height.
    engine::Vec3 pRealPos() const { return {_pos.x, _pos.y + _pos.z, 0.0f}; }

    virtual float pLeft() const { return _pos.x; }
    virtual float pRight() const { return _pos.x; }

    virtual void Init(int32_t uniqueKey, EEntityType entityType);
    virtual void OnSpawn();
    // Leaves the lane and returns to its pool (by the despawn event). Despawning an
    // entity that is not spawned does nothing, so it never enters its pool twice.
    virtual void Despawn();
    void ApplyPos();

    void Tick() override {}
    void Tick_Slow() override {}
    void Tick_Sec1() override {}
    void Tick_Min1() override {}
    void LateTick() override;

    // The next free key: 1 to 1,000,000 and round again, skipping 0 ("no caster") and
    // keys held by spawned entities.
    static int32_t NextUniqueKey();
    // Whether a spawned entity holds the key.
    static bool IsKeyLive(int32_t key);

protected:
    friend class Map;
    friend class DropItemManager;
    template <class>
    friend class EntityManager;
    void Awake() override;
    void OnDestroy() override;
    // Keeps the lane's sorted lists in order as the fighter moves along it.
    void OnLaneMoved();

    engine::SceneObject* _gbj = nullptr;
    engine::SceneObject* _trans = nullptr;
    bool _isSpawned = false;
    int32_t _uniqueKey = 0;
    EEntityType _entityType = EEntityType::None;
    engine::Vec3 _pos{0, 0, 0};
    // The lane's bookkeeping of a fighter on it: its slot in the lane's view (both -1: in
    // none), and its place in the lane's scan order.
    int32_t _laneAt[2] = {-1, -1};
    uint32_t _laneRank = 0;
    // Its places in its manager's lists of the spawned and the pooled, in the lane's list
    // of entities and in the list of drops (-1 or stale: in none).
    int32_t _managerPlace = -1;
    int32_t _poolPlace = -1;
    int32_t _mapPlace = -1;
    int32_t _dropPlace = -1;
    // Where its tree lay when it went into the pool: asked for before it is handed out.
    engine::TreeLines<8> _poolLines;
};
