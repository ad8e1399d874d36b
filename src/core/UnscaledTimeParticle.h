#pragma once
// Keeps the particle systems under its object playing at real speed whenever the time scale
// is not 1: below 1 each gets the missing (1 − s) × real frame time by hand, above 1 a further
// (s − 1) × real frame time.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleSystem;
}

class UnscaledTimeParticle : public engine::Component {
public:
    // Collect the systems again in every frame whose scale is not 1.
    bool _findParticleOnUpdate = false;

    const std::vector<engine::Ref<engine::ParticleSystem>>& particles() const { return _particles; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Collect();
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
};
