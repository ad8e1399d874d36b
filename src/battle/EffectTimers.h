#pragma once
// Small timers set on effect templates: they switch their object off, return it to the
// resource pool or destroy it when their time or their particles run out.
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class ParticleSystem;
}  // namespace engine

class AutoDeactive : public engine::Component {
public:
    struct Setup {
        bool isRealTime = false;
        float time = 1.0f;
        bool isFade = false;
        float fadeTime = 0.0f;
        std::vector<engine::SpriteRenderer*> renderers;
    };
    explicit AutoDeactive(Setup setup);

protected:
    void Awake() override { _gbj = gameObject(); }
    void OnEnable() override;

private:
    engine::Routine CoDeactive();
    bool _isRealTime;
    float _time;
    bool _isFade;
    float _fadeTime;
    std::vector<engine::Ref<engine::SpriteRenderer>> _renderers;
    engine::SceneObject* _gbj = nullptr;
};

class AutoDespawn : public engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine CoCheck();
    engine::SceneObject* _gbj = nullptr;
    engine::Ref<engine::ParticleSystem> _particle;
};

class SelfDespawn : public engine::Component {
public:
    explicit SelfDespawn(float delay) : _delay(delay) {}

protected:
    void OnEnable() override { _remainTime = _delay; }
    void Update() override;

private:
    float _delay;
    float _remainTime = 0;
};

class SelfDestruct : public engine::Component {
public:
    explicit SelfDestruct(float seconds = 4.0f) : selfdestruct_in(seconds) {}
    float selfdestruct_in;

protected:
    void Start() override;
};

// Returns a one-off effect to the resource pool once it has played out: its particles
// have run one cycle (a looping system stops emitting after it) and died away. An effect
// without particles goes back after `fallback` seconds. Disarmed when it goes inactive,
// so a pooled copy reused as a kept effect stays until its owner returns it.
class PlayOutDespawn : public engine::Component {
public:
    static void Arm(engine::SceneObject* effect, float fallback);

protected:
    void OnDisable() override { _armed = false; }
    void Update() override;

private:
    bool _armed = false;
    float _elapsed = 0;
    float _fallback = 0;
};
