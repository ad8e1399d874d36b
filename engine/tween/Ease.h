#pragma once
// Easing curves: map the linear progress t in [0, 1] to the eased progress.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease : int32_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

// Every curve gives exactly 0 at t = 0 and 1 at t = 1; back and elastic overshoot between.
float Evaluate(Ease ease, float t);

// "Linear", "InSine", "OutBack", ... (the member's name).
std::string_view EaseName(Ease ease);
// The curve of that name, or none for an unknown one.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine::tween
