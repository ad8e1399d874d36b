#pragma once
// The component at the root of every projectile effect: it draws the effect on the
// projectile layer, later shots above earlier ones, turned to the direction of flight,
// and hands the effect back to the resource pool when the projectile goes.
#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class ProjectileResource : public engine::Component {
public:
    virtual void Despawn();
    virtual void Init(int32_t projectileUniqueID, int32_t direction);

protected:
    void Awake() override;

    engine::SceneObject* _gbj = nullptr;
    engine::SceneObject* _trans = nullptr;
    uint64_t _inits = 0;
};

// The effect of projectile 110003: a container that bobs while it flies and an inner
// effect that shrinks away when it ends, its particles left to fade.
class ProjectileResource_110003 : public ProjectileResource {
public:
    void Despawn() override;
    void Init(int32_t projectileUniqueID, int32_t direction) override;

    engine::Ref<engine::SceneObject> _container;
    engine::Ref<engine::SceneObject> _effect_1;

private:
    engine::Routine CoDespawn();
};
