/*
 * Keeps a particle system's state as a clock instead of tracking particles: _age counts simulated
 * seconds, _time the place in the loop, and _lastParticleEnd the age at which nothing is left. The
 * playback calls reach this system and those below it through ForFamily. Update and Simulate both
 * end in Advance, which moves the clock and stops the system once emission and the last particle
 * are over. State changes are followed by RefreshIdle, which switches the frame update off while
 * it has nothing to do.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
// Negative values become 0. NaN and infinity give the fallback, for which the setters pass the
// default in Settings: SetDuration(NaN) means 5 seconds, not the previous duration.
float NonNegative(float v, float fallback) {
    return std::isfinite(v) ? std::max(0.0f, v) : fallback;
}
}  // namespace

void ParticleSystem::SetDuration(float seconds) {
    _settings.duration = NonNegative(seconds, 5.0f);
}
void ParticleSystem::SetStartLifetime(float seconds) {
    _settings.startLifetime = NonNegative(seconds, 5.0f);
}
void ParticleSystem::SetSimulationSpeed(float speed) {
    _settings.simulationSpeed = NonNegative(speed, 1.0f);
}

template <class F>
void ParticleSystem::ForFamily(bool withChildren, F&& fn) {
    const SceneObject* o = gameObject();
    if (!withChildren || !o) {
        fn(this);
        return;
    }
    // The object's own system may be disabled; it is still asked, first. Walked in place:
    // effects are played and stopped many times a frame.
    if (!o->AnyComponentInChildren<ParticleSystem>(false,
                                                   [this](const ParticleSystem* p) { return p == this; }))
        fn(this);
    o->AnyComponentInChildren<ParticleSystem>(false, [&fn](ParticleSystem* p) {
        fn(p);
        return false;
    });
}

void ParticleSystem::Restart() {
    _state = State::Playing;
    _emitting = true;
    _time = 0.0;
    _age = 0.0;
    _lastParticleEnd = 0.0;
    RefreshIdle();
}

void ParticleSystem::RefreshIdle() {
    // Paused, or stopped with no particle out: its Update would change nothing anyone reads
    // (a stopped system's age is only compared with the end of its last particle, already
    // passed, and a start resets it).
    SetUpdateIdle(_state == State::Paused || (_state == State::Stopped && !(_age < _lastParticleEnd)));
}

// A system that is already playing is left alone, even when it no longer emits and only waits for
// its last particles.
void ParticleSystem::Play(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem* p) {
        if (p->_state == State::Paused) {
            p->_state = State::Playing;
            p->RefreshIdle();
        } else if (p->_state == State::Stopped) {
            p->Restart();
        }
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForFamily(withChildren, [clear](ParticleSystem* p) {
        p->_state = State::Stopped;
        p->_emitting = false;
        // Ending the last particle at the present age makes SelfAlive false at once. Without
        // `clear`, a system stopped at age 3 with a 5 second lifetime stays alive until age 8.
        if (clear) p->_lastParticleEnd = p->_age;
        p->RefreshIdle();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem* p) {
        if (p->_state == State::Playing) p->_state = State::Paused;
        p->RefreshIdle();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem* p) {
        p->_lastParticleEnd = p->_age;
        p->RefreshIdle();
    });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    // simulationSpeed is applied in Update, not here. A step of 0 makes Advance return at once,
    // but a restart still happens.
    double step = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    ForFamily(withChildren, [restart, step](ParticleSystem* p) {
        if (restart) p->Restart();
        p->Advance(step, true);
    });
}

bool ParticleSystem::isEmitting() const {
    return _emitting && _state != State::Stopped;
}

bool ParticleSystem::SelfAlive() const {
    return isEmitting() || _age < _lastParticleEnd;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // The same family as ForFamily(), walked in place: despawn checks ask this every frame.
    if (SelfAlive()) return true;
    if (!withChildren || !gameObject()) return false;
    return gameObject()->AnyComponentInChildren<ParticleSystem>(
        false, [](const ParticleSystem* p) { return p->SelfAlive(); });
}

void ParticleSystem::Awake() {
    RefreshIdle();
    if (gameObject() && !gameObject()->GetComponent<ParticleSystemRenderer>())
        gameObject()->AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
    if (_settings.playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    float delta = _settings.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Advance(static_cast<double>(delta) * _settings.simulationSpeed, false);
}

void ParticleSystem::Advance(double seconds, bool byHand) {
    if (seconds <= 0.0) return;
    if (_state == State::Paused && !byHand) return;
    double start = _age;
    _age += seconds;
    if (_state == State::Stopped || !_emitting) {
        if (_state != State::Stopped && _age >= _lastParticleEnd)
            _state = State::Stopped;  // the last particle died
        if (!(_age < _lastParticleEnd)) RefreshIdle();
        return;
    }
    double duration = _settings.duration;
    double emittedUntil = _age;
    if (_settings.loop && duration > 0.0) {
        _time = std::fmod(_time + seconds, duration);
    } else if (_time + seconds >= duration) {
        // Emission ended inside this step, so the last particle dates from that moment: with
        // duration 5, _time and age 4 and a step of 3, emission ends at age 5, and a 5 second
        // lifetime puts the end at 10, not 12.
        emittedUntil = start + (duration - _time);
        _time = duration;
        _emitting = false;
    } else {
        _time += seconds;
    }
    // The maximum keeps particles already out alive when the lifetime or duration was lowered
    // since.
    if (_settings.startLifetime > 0.0f)
        _lastParticleEnd = std::max(_lastParticleEnd, emittedUntil + _settings.startLifetime);
    // One long step can pass both ends: 20 seconds from the start, with duration and lifetime 5
    // and no loop, stops the system here.
    if (!_emitting && _age >= _lastParticleEnd) {
        _state = State::Stopped;
        RefreshIdle();
    }
}

}  // namespace engine
