#pragma once
// The new mark's attention pulse on a reward that can be taken: after 2 s the mark (and
// the reward icon, when there is one) grows to a peak and shrinks back, then waits and
// grows again, on unscaled time, until stopped.
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"

struct NewMarkPulse {
    float peak = 1.2f;
    engine::tween::Ease grow = engine::tween::Ease::OutCubic;
    engine::tween::Ease shrink = engine::tween::Ease::InCubic;
    double pause = 2.0;  // after the shrink starts
};

namespace new_mark_pulse {

inline constexpr NewMarkPulse kSevenSlot{1.2f, engine::tween::Ease::OutCubic, engine::tween::Ease::InCubic,
                                         2.0};
inline constexpr NewMarkPulse kAttendanceDaily = kSevenSlot;
inline constexpr NewMarkPulse kAttendanceCombo{1.2f, engine::tween::Ease::OutCubic,
                                               engine::tween::Ease::InCubic, 1.0};
inline constexpr NewMarkPulse kSpecialButton{1.3f, engine::tween::Ease::OutCubic,
                                             engine::tween::Ease::OutCubic, 2.0};
inline constexpr double kStartWait = 2.0;
inline constexpr float kStepSeconds = 0.3f;

// The pulse of `mark` and, when given, `icon` around its resting scale.
engine::Routine Run(NewMarkPulse values, engine::Ref<engine::SceneObject> mark,
                    engine::Ref<engine::SceneObject> icon, engine::Vec3 iconScale);

// Stops the marks' tweens and puts them back at rest (the mark at 1).
void Rest(engine::SceneObject* mark, engine::SceneObject* icon, engine::Vec3 iconScale);

}  // namespace new_mark_pulse
