/*
 * Pushes scale, sorting and camera size onto engine components, skipping absent ones.
 */
#include "core/EffectHelpers.h"

#include "core/ParticleSystemRenderer.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

void EffectSkill::FlipX() {
    for (const auto& child : _trans_childs_for_flipX)
        if (child) child->SetLocalScale(flippedVector);
}

// Writes scale one, not a remembered scale: a child at 2 before FlipX ends at 1.
void EffectSkill::ResetFlip() {
    for (const auto& child : _trans_childs_for_flipX)
        if (child) child->SetLocalScale(engine::Vec3::one());
}

void ParticleLayerFixed::Awake() {
    _particle = GetComponent<ParticleSystemRenderer>();
    if (auto* particle = _particle.Get()) {
        sortingLayerName = particle->sortingLayerName();
        sortingOrder = particle->sortingOrder();
    }
}

// Reapplied each update, so changing this component's sorting fields moves the renderer too.
void ParticleLayerFixed::Update() {
    auto* particle = _particle.Get();
    if (!particle) return;
    if (particle->sortingLayerName() != sortingLayerName) particle->SetSortingLayerName(sortingLayerName);
    particle->SetSortingOrder(sortingOrder);
}

void PixelPerfactCameraSizer::Start() {
    // Half the screen height over pixels per world unit: 2560 at 1280 gives 1. Computed once, at
    // start.
    if (auto* camera = GetComponent<engine::Camera>())
        camera->SetOrthographicSize(static_cast<float>(engine::Device::ScreenHeight()) /
                                    (2.0f * _desired_height));
}
