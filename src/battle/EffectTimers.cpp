/*
 * Ends the life of effect objects by clock or by particle state. Two of the timers start a routine
 * each time the object is enabled, so a pooled copy starts afresh on reuse; the others count in
 * Update or hand a delay to the engine. PlayOutDespawn does nothing until Arm has been called on
 * the effect.
 */
#include "battle/EffectTimers.h"

#include "core/ResourceManager.h"
#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"

AutoDeactive::AutoDeactive(Setup setup)
    : _isRealTime(setup.isRealTime), _time(setup.time), _isFade(setup.isFade), _fadeTime(setup.fadeTime) {
    for (auto* r : setup.renderers) _renderers.emplace_back(r);
}

void AutoDeactive::OnEnable() {
    StartRoutine(CoDeactive());
}

engine::Routine AutoDeactive::CoDeactive() {
    if (_isFade) {
        for (auto& sprite : _renderers) {
            if (!sprite) continue;
            // An earlier run may have left the sprite faded out, so it starts opaque again.
            sprite->SetAlpha(1);
            // The fade ends as the object goes off: time 1 and fade time 0.25 start it at 0.75.
            engine::tween::Fade(sprite.Get(), 0.0f, _fadeTime)
                .SetDelay(_time - _fadeTime)
                .SetUpdate(_isRealTime);
        }
    }
    if (_isRealTime)
        co_await engine::WaitForSecondsRealtime(_time);
    else
        co_await engine::WaitForSeconds(_time);
    _gbj->SetActive(false);
}

void AutoDespawn::Awake() {
    _gbj = gameObject();
    _particle = GetComponent<engine::ParticleSystem>();
}

void AutoDespawn::OnEnable() {
    StartRoutine(CoCheck());
}

engine::Routine AutoDespawn::CoCheck() {
    // The watch on the particles is kept in the routine's own frame (it is set once, at
    // Awake): a frame's check then reads no line of this component.
    const engine::Ref<engine::ParticleSystem> particle = _particle;
    for (;;) {
        co_await engine::NextFrame();
        engine::ParticleSystem* p = particle.Get();
        // A missing or destroyed particle system ends the watch, and the object still goes back.
        if (!p) break;
        if (engine::Time::timeScale() > 0 && p->isPaused()) p->Play(true);
        if (!p->IsAlive(true)) break;
    }
    ResourceManager::Instance()->DespawnGbj(_gbj, 0);
}

void SelfDespawn::Update() {
    _remainTime -= engine::Time::unscaledDeltaTime();
    if (_remainTime < 0) {
        // Reloaded first, so an Update that still follows counts a full delay again.
        _remainTime = _delay;
        ResourceManager::Instance()->DespawnGbj(gameObject(), 0);
    }
}

void SelfDestruct::Start() {
    // A delay of 0 means the object is kept.
    if (selfdestruct_in != 0) engine::Destroy(gameObject(), selfdestruct_in);
}

void PlayOutDespawn::Arm(engine::SceneObject* effect, float fallback) {
    if (!effect) return;
    auto* self = effect->GetComponent<PlayOutDespawn>();
    // A pooled effect keeps the component, so arming it again just restarts its clock.
    if (!self) self = effect->AddComponent<PlayOutDespawn>();
    self->_armed = true;
    self->_elapsed = 0;
    self->_fallback = fallback;
}

void PlayOutDespawn::Update() {
    if (!_armed) return;
    auto* particle = GetComponent<engine::ParticleSystem>();
    _elapsed += particle && particle->useUnscaledTime() ? engine::Time::unscaledDeltaTime()
                                                        : engine::Time::deltaTime();
    if (particle) {
        if (particle->loop() && particle->isEmitting() && _elapsed >= particle->duration())
            particle->Stop(true);
        if (particle->IsAlive(true)) return;
    } else if (_elapsed < _fallback) {
        return;
    }
    // Disarmed before the hand-over, so the object is returned once.
    _armed = false;
    if (auto* resources = ResourceManager::Instance()) resources->DespawnGbj(gameObject(), 0);
}
