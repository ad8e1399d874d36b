#pragma once
// How the exchange's pieces move: the New badges (the shop tab's, the sub-tabs' and the
// free lines') pulse once to 1.3 and back as they turn on, 0.25 s each way, and the
// popups' containers pop in; all on unscaled time.
namespace engine {
class SceneObject;
}

namespace exchange_motion {

inline constexpr float kPeak = 1.3f;
inline constexpr float kHalfPulse = 0.25f;

// Shows or hides the badge; only a badge that turns on pulses. Nothing for none.
void SwitchBadge(engine::SceneObject* badge, bool shown);

// The container of a popup pops from nothing to its size over 0.5 s, on unscaled time.
void PopIn(engine::SceneObject* container);

}  // namespace exchange_motion
