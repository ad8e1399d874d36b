#pragma once
// Small components of effects and cameras.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class ParticleSystemRenderer;
namespace engine {
class SceneObject;
}

// Mirrors a skill effect to the side its character faces.
class EffectSkill : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> _trans_childs_for_flipX;
    engine::Vec3 flippedVector{-1.0f, 1.0f, 1.0f};

    // Sets (never toggles) the listed transforms' scale to flippedVector.
    void FlipX();
    void ResetFlip();
};

// Keeps a particle renderer on the sorting layer and order it had when this was added.
class ParticleLayerFixed : public engine::Component {
public:
    engine::Ref<ParticleSystemRenderer> _particle;
    std::string sortingLayerName;
    int32_t sortingOrder = 0;

protected:
    void Awake() override;
    void Update() override;
};

// Sizes the orthographic camera on its object from the screen height.
class PixelPerfactCameraSizer : public engine::Component {
public:
    float _desired_height = 1280.0f;

protected:
    void Start() override;
};
