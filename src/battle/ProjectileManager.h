#pragma once
// The pool of projectiles. Until that feature is built this is a stand-in: it serves its
// kind and fills its pool when it is created, as the real manager will.
#include "battle/EntityManager.h"
#include "battle/Projectile.h"

class ProjectileManager : public EntityManager<ProjectileManager> {
public:
    static constexpr int32_t kPoolSize = 20;

protected:
    void Awake() override {
        pEntityType(EEntityType::Projectile);
        EntityManager::Awake();
        InitPool<Projectile>(kPoolSize);
    }
};
