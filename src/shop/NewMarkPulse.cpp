/*
 * Runs the pulse as an endless routine that starts scale tweens and waits out their length, with
 * Rest as both its starting state and the cleanup for whoever stops it.
 */
#include "shop/NewMarkPulse.h"

#include "engine/tween/Shortcuts.h"

namespace new_mark_pulse {

namespace tween = engine::tween;

// Tweens are killed before the scale is set; a live one would overwrite it on its next step.
void Rest(engine::SceneObject* mark, engine::SceneObject* icon, engine::Vec3 iconScale) {
    if (mark) {
        tween::Kill(mark);
        mark->SetLocalScale({1, 1, 1});
    }
    if (icon) {
        tween::Kill(icon);
        icon->SetLocalScale(iconScale);
    }
}

engine::Routine Run(NewMarkPulse values, engine::Ref<engine::SceneObject> mark,
                    engine::Ref<engine::SceneObject> icon, engine::Vec3 iconScale) {
    Rest(mark.Get(), icon.Get(), iconScale);
    co_await engine::WaitForSecondsRealtime(kStartWait);
    // The pause counts from the start of the shrink: with 2.0 a cycle lasts 2.3 s, 1.7 s of it at
    // rest. Both Refs are tested again at each step, as either object can go away during a wait.
    for (;;) {
        if (mark) tween::Scale(mark.Get(), values.peak, kStepSeconds).SetEase(values.grow).SetUpdate(true);
        if (icon)
            tween::Scale(icon.Get(), iconScale * values.peak, kStepSeconds)
                .SetEase(values.grow)
                .SetUpdate(true);
        co_await engine::WaitForSecondsRealtime(kStepSeconds);
        if (mark) tween::Scale(mark.Get(), 1.0f, kStepSeconds).SetEase(values.shrink).SetUpdate(true);
        if (icon) tween::Scale(icon.Get(), iconScale, kStepSeconds).SetEase(values.shrink).SetUpdate(true);
        co_await engine::WaitForSecondsRealtime(values.pause);
    }
}

}  // namespace new_mark_pulse
