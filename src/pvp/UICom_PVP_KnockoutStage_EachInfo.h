#pragma once
// One round's cell of the current-stage view: the points a win of it pays, counted up on
// real time, and a highlight on the round being played.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}  // namespace engine

class UICom_PVP_KnockoutStage_EachInfo : public engine::Component {
public:
    static constexpr float kCountSeconds = 1.0f;
    static constexpr float kCountDelay = 1.0f;

    void SetEarnPoints(int32_t points);
    void TurnOn();
    void TurnOff();
    bool IsOn() const;

    engine::Ref<engine::SceneObject> _go_highlight;
    engine::Ref<engine::Text> _text_earn_points;

protected:
    void Awake() override;
};
