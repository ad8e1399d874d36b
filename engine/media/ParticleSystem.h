#pragma once
// A particle system. Headless no particle is drawn; the system keeps the state the
// game reads: playing, paused, emitting, alive while particles remain, its time.
// It emits for `duration` seconds (again and again when looping); each particle
// lives `startLifetime` seconds. "With children" includes the particle systems on
// active objects below this one.
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

// Draws the particle system on its object; headless it carries the sorting
// layer and order. A particle system adds one when its object has none.
class ParticleSystemRenderer : public Renderer {};

class ParticleSystem : public Component {
public:
    struct Settings {
        float duration = 5.0f;
        bool loop = true;
        float startLifetime = 5.0f;
        Color startColor = Color::white();
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        // Plays whenever its object becomes active.
        bool playOnAwake = true;
    };

    ParticleSystem() = default;
    explicit ParticleSystem(Settings settings) : _settings(settings) {}

    const Settings& settings() const { return _settings; }
    float duration() const { return _settings.duration; }
    void SetDuration(float seconds);
    bool loop() const { return _settings.loop; }
    void SetLoop(bool loop) { _settings.loop = loop; }
    float startLifetime() const { return _settings.startLifetime; }
    void SetStartLifetime(float seconds);
    Color startColor() const { return _settings.startColor; }
    void SetStartColor(Color color) { _settings.startColor = color; }
    float simulationSpeed() const { return _settings.simulationSpeed; }
    void SetSimulationSpeed(float speed);
    bool useUnscaledTime() const { return _settings.useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { _settings.useUnscaledTime = unscaled; }

    // From the start when stopped; on from a pause.
    void Play(bool withChildren = true);
    // Stops emitting; particles already out live on unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    // Removes the particles that are out; emission goes on.
    void Clear(bool withChildren = true);
    // Advances by `seconds` by hand, in one step. With `restart` the system first
    // starts over and plays; otherwise a playing or paused system moves on (and keeps
    // its play state) and a stopped one only ages its particles.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    // Emitting, or particles still out.
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped; }
    bool isEmitting() const;
    // Seconds into the current loop.
    float time() const { return static_cast<float>(_time); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    // This system and, with children, those of active objects under it, in the order of
    // GetComponentsInChildren.
    template <class F>
    void ForFamily(bool withChildren, F&& fn);
    bool SelfAlive() const;
    void Advance(double seconds, bool byHand);
    void Restart();
    void RefreshIdle();

    Settings _settings;
    State _state = State::Stopped;
    bool _emitting = false;
    double _time = 0.0;             // within the current loop
    double _lastParticleEnd = 0.0;  // the age at which the last particle out dies
    double _age = 0.0;              // simulated seconds since the last start
};

}  // namespace engine
