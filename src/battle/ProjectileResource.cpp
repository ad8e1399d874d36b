/*
 * Prepares a pooled effect for each flight and returns it to the pool afterwards. Init sets the
 * sorting, clears old trails and turns the effect; Despawn first moves it from the projectile to
 * the resource manager's object, then releases it. The 110003 variant adds tweens and releases the
 * effect from a routine, so a flight may start before the last one's clean-up ends; _inits tells
 * the two apart.
 */
#include "battle/ProjectileResource.h"

#include "battle/SortingLayers.h"
#include "core/ResourceManager.h"
#include "core/Utils.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Skeleton.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"

namespace tween = engine::tween;

namespace {

void ToPoolHolder(engine::SceneObject* effect) {
    if (auto* resources = ResourceManager::Instance()) effect->SetParent(resources->pTrans(), true);
}

void ToPool(engine::SceneObject* effect) {
    // An effect that is already inactive is left alone, so it is not given back twice.
    if (!effect->activeSelf()) return;
    if (auto* resources = ResourceManager::Instance()) resources->DespawnGbj(effect, 0);
}

}  // namespace

void ProjectileResource::Awake() {
    _gbj = gameObject();
    _trans = gameObject();
}

void ProjectileResource::Init(int32_t projectileUniqueID, int32_t direction) {
    ++_inits;
    Utils::SetSortingLayer(_gbj, SortingLayers::_projectile, projectileUniqueID);
    // A pooled effect comes back somewhere else: no strip back to its last flight.
    _gbj->AnyComponentInChildren<engine::TrailRenderer>(true, [](engine::TrailRenderer* trail) {
        trail->Clear();
        return false;
    });
    if (auto* skeleton = _gbj->GetComponentInChildren<engine::SkeletonAnimation>(true)) {
        if (skeleton->valid()) skeleton->skeleton().SetScaleX(static_cast<float>(direction));
        // A skeleton is turned by its own x scale; the root and its children keep theirs.
        return;
    }
    _trans->SetLocalScale({static_cast<float>(direction), 1, 1});
    // Children turned about x would be mirrored twice; they are turned back.
    for (size_t i = 0; i < _trans->childCount(); ++i) {
        engine::SceneObject* child = _trans->GetChild(i);
        if (child->localEulerAngles().x != 0) child->SetLocalScale({-1, 1, 1});
    }
}

void ProjectileResource::Despawn() {
    ToPoolHolder(_gbj);
    ToPool(_gbj);
}

void ProjectileResource_110003::Init(int32_t projectileUniqueID, int32_t direction) {
    ProjectileResource::Init(projectileUniqueID, direction);
    if (auto* container = _container.Get()) {
        // The last bob was stopped wherever it happened to be, so the container starts again from
        // the centre.
        container->SetLocalPosition({0, 0, 0});
        tween::LocalMoveY(container, -0.1f, 0.25f).SetEase(tween::Ease::OutCubic);
        tween::LocalMoveY(container, 0.1f, 0.5f)
            .SetEase(tween::Ease::InOutCubic)
            .SetLoops(-1, tween::LoopType::Yoyo)
            .SetDelay(0.1f);
    }
    if (auto* effect = _effect_1.Get()) {
        effect->SetLocalScale({1, 1, 1});
        // Stops a shrink left from the previous flight, which would otherwise go on pulling the
        // scale to 0.
        tween::Kill(effect);
    }
}

void ProjectileResource_110003::Despawn() {
    // The bob loops without end, so it has to be killed here.
    if (auto* container = _container.Get()) tween::Kill(container);
    if (auto* effect = _effect_1.Get()) tween::Scale(effect, 0.0f, 0.1f).SetEase(tween::Ease::InCubic);
    ToPoolHolder(_gbj);
    if (_gbj->activeInHierarchy()) StartRoutine(CoDespawn(), {.name = "ProjectileResource_110003.CoDespawn"});
}

engine::Routine ProjectileResource_110003::CoDespawn() {
    // Remembers which flight this clean-up belongs to: if it reads 4 and a new Init makes it 5,
    // the routine leaves the effect alone.
    const uint64_t inits = _inits;
    bool any = false;
    for (auto* particles : _gbj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->Stop(false);
        any = true;
    }
    // One second outlasts both the 0.1 s shrink and the orb's sparks, which live 0.4 s; without
    // particles there is no wait.
    if (any) co_await engine::WaitForSeconds(1.0f);
    // Taken by another projectile while its particles faded: it is that one's now.
    if (inits != _inits) co_return;
    ToPool(_gbj);
}
