#pragma once
// A pooled shot of a projectile skill: it flies along the lane from the spot where the skill
// was used, steering each frame toward the nearest opponent in front of that spot, strikes
// it on reaching its near edge and goes; with no opponent in range it flies to the end of
// the skill's range and goes without a hit.
#include <cstdint>

#include "battle/BattleManager.h"
#include "battle/Entity.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "tables/_110_projectile.h"

class Map;
class ProjectileResource;

class Projectile : public Entity {
public:
    using Entity::Init;
    void Init(const BattleManager::SkillInfo* skillInfo, Character* target);
    void OnSpawn() override;
    void Despawn() override;

    const _110_projectile::Values* pProjectileInfo() const { return _projectileInfo; }
    ProjectileResource* pResource() const { return _resource.Get(); }
    const BattleManager::HitInfo& pHitInfo() const { return _hitInfo; }
    int32_t pCasterUniqueKey() const { return _casterUniqueKey; }
    int32_t pDirection() const { return _direction; }

    static constexpr const char* kNotFound = "_110_projectile not found(key = {0})";

private:
    engine::Routine CoUpdate_Linear();

    // What each step of the flight reads comes first, with the hit's target it writes: one
    // line of the shot's own, next to the entity's position.
    Map* _map = nullptr;
    int32_t _casterUniqueKey = 0;
    int32_t _team = 0;
    float _body = 0;
    int32_t _direction = 1;
    engine::Vec3 _pos{0, 0, 0};
    float _skillRange = 0;
    BattleManager::HitInfo _hitInfo;
    const _110_projectile::Values* _projectileInfo = nullptr;
    engine::Ref<ProjectileResource> _resource;
};
