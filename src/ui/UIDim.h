#pragma once
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Graphic;
}

// Darkens the background behind a panel's content when it appears (game time).
class UIDim : public engine::Component {
public:
    engine::Ref<engine::Graphic> _dim_image;
    engine::Color _dim_from_color{0, 0, 0, 0};
    engine::Color _dim_to_color{0, 0, 0, 0.5f};
    float _dim_ani_duration = 1.0f;

    // Towards transparent white over `duration`, or over the appear duration for 0.
    void Hide(float duration = 0);
    void Appear();

protected:
    void Awake() override;
    void OnEnable() override;
};
