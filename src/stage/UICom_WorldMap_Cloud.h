#pragma once
// One cloud drifting left over the world map on real time; it goes back to its pool
// once it has left the map on the left.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

class UICom_WorldMap_Cloud : public engine::Component {
public:
    static constexpr float kLeaveX = -550.0f;
    static constexpr float kSpeedMin = 5.0f;
    static constexpr float kSpeedMax = 30.0f;

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    float pSpeed() const { return _speed; }

    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    float _speed = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
