#include "battle/ProjectileManager.h"

#include <algorithm>

#include "battle/ProjectileArt.h"

void ProjectileManager::Awake() {
    pEntityType(EEntityType::Projectile);
    EntityManager::Awake();
    InitPool<Projectile>(kPoolSize);
    ProjectileArt::Register();  // the effects the rows name
    _projectiles.reserve(kPoolSize);
    _capacity = kPoolSize;
}

Projectile* ProjectileManager::Spawn(const BattleManager::SkillInfo* skillInfo, Character* target) {
    // Listed before it is set up: a projectile whose row is missing despawns inside Init,
    // and its despawn must find it in the list rather than leave a dead entry behind.
    Projectile* projectile = Spawn();
    projectile->Init(skillInfo, target);
    return projectile;
}

Projectile* ProjectileManager::Spawn() {
    auto* projectile = EntityManager::Spawn<Projectile>("");
    _projectiles.push_back(projectile);
    Grow();
    return projectile;
}

void ProjectileManager::Grow() {
    if (_projectiles.size() <= _capacity) return;
    _capacity = _projectiles.size() + 10;
    _projectiles.reserve(_capacity);
}

void ProjectileManager::Despawn(Entity* entity) {
    // Every entity's despawn is told to every manager; only projectiles are listed here.
    if (!entity || entity->pEntityType() != EEntityType::Projectile) return;
    EntityManager::Despawn(entity);
    auto it = std::find(_projectiles.begin(), _projectiles.end(), entity);
    if (it != _projectiles.end()) _projectiles.erase(it);
}

void ProjectileManager::Tick() {
    // The flight runs as a routine; these ticks despawn nothing.
    for (size_t i = 0; i < _projectiles.size(); ++i) _projectiles[i]->Tick();
}

void ProjectileManager::LateTick() {
    for (size_t i = 0; i < _projectiles.size(); ++i) _projectiles[i]->LateTick();
}
