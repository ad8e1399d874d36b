/*
 * Fades a graphic between two set colours when its object is enabled, and out again on Hide;
 * without a graphic it does nothing.
 */
#include "ui/UIDim.h"

#include "engine/tween/Shortcuts.h"
#include "engine/ui/Graphic.h"

namespace tween = engine::tween;

void UIDim::Awake() {
    if (!_dim_image) _dim_image = engine::Graphic::Of(gameObject());
}

void UIDim::OnEnable() {
    Appear();
}

void UIDim::Appear() {
    auto* image = _dim_image.Get();
    if (!image) return;
    tween::Kill(image);  // a hide cancelled half-way must not keep fading
    image->SetColor(_dim_from_color);
    tween::ColorTo(image, _dim_to_color, _dim_ani_duration);
}

void UIDim::Hide(float duration) {
    auto* image = _dim_image.Get();
    if (!image) return;
    // The target is transparent white, so the colour shifts along with the alpha.
    tween::ColorTo(image, {1, 1, 1, 0}, duration == 0 ? _dim_ani_duration : duration);
}
