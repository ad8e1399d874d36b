/*
 * Gathers the child particle systems on waking and steps them by hand in frames whose time scale
 * is not 1, using the real frame time.
 */
#include "core/UnscaledTimeParticle.h"

#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

void UnscaledTimeParticle::Awake() {
    Collect();
}

void UnscaledTimeParticle::Collect() {
    _particles.clear();
    for (engine::ParticleSystem* p : GetComponentsInChildren<engine::ParticleSystem>(false))
        _particles.push_back(p);
}

void UnscaledTimeParticle::Update() {
    const float s = engine::Time::timeScale();
    if (s == 1.0f) return;
    if (_findParticleOnUpdate) Collect();
    const float dt = engine::Time::unscaledDeltaTime();
    // With a scale of 0.25 and a real frame of 0.04 s, extra is 0.03 s.
    const float extra = s < 1.0f ? dt * (1.0f - s) : dt * (s - 1.0f);
    for (const auto& ref : _particles)
        if (engine::ParticleSystem* p = ref.Get())
            p->Simulate(extra, /*withChildren=*/false, /*restart=*/false);
}
