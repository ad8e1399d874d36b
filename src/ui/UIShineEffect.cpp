/*
 * Runs a linear progress from 0 to 1 over _duration; Play restarts it from zero and counts the
 * start, while Stop and disabling reset it.
 */
#include "ui/UIShineEffect.h"

#include "engine/tween/Tween.h"

void UIShineEffect::Play() {
    _sweep.Kill();
    _progress = 0;
    ++_plays;
    _sweep = engine::tween::To<float>([this] { return _progress; }, [this](float v) { _progress = v; }, 1.0f,
                                      _duration)
                 .SetEase(engine::tween::Ease::Linear)
                 .SetUpdate(true)
                 .SetTarget(this);
}

void UIShineEffect::Stop() {
    _sweep.Kill();
    _progress = 0;
}

void UIShineEffect::OnDisable() {
    Stop();
}
