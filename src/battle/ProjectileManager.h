#pragma once
// The pool of projectiles and the list of those in flight, in spawning order.
#include <vector>

#include "battle/BattleManager.h"
#include "battle/EntityManager.h"
#include "battle/Projectile.h"

class ProjectileManager : public EntityManager<ProjectileManager> {
public:
    static constexpr int32_t kPoolSize = 20;

    // A projectile of the skill use; it finds its own target when none is given.
    Projectile* Spawn(const BattleManager::SkillInfo* skillInfo, Character* target);
    // A projectile from the pool, listed but not set up.
    Projectile* Spawn();
    void Despawn(Entity* entity) override;
    void Tick();
    void LateTick();

    const std::vector<Projectile*>& pProjectiles() const { return _projectiles; }
    size_t pCapacity() const { return _capacity; }

protected:
    void Awake() override;

private:
    void Grow();

    std::vector<Projectile*> _projectiles;
    size_t _capacity = kPoolSize;
};
