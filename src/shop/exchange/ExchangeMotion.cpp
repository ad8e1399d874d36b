/*
 * Both motions kill the object's running tween and set its starting scale first, so a restart
 * never begins at a half-grown size.
 */
#include "shop/exchange/ExchangeMotion.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"

namespace exchange_motion {

namespace tween = engine::tween;

void SwitchBadge(engine::SceneObject* badge, bool shown) {
    // An unchanged state ends here, which lets callers repeat the call every frame without
    // restarting the pulse.
    if (!badge || shown == badge->activeSelf()) return;
    badge->SetActive(shown);
    if (!shown) return;
    tween::Kill(badge);
    badge->SetLocalScale({1, 1, 1});
    // The second half starts 0.25 s later, when the badge may be destroyed; the Ref then gives
    // null, where a raw pointer would dangle.
    engine::Ref<engine::SceneObject> target(badge);
    tween::Scale(badge, kPeak, kHalfPulse).SetEase(tween::Ease::OutQuad).SetUpdate(true).OnComplete([target] {
        if (engine::SceneObject* o = target.Get())
            tween::Scale(o, 1.0f, kHalfPulse).SetEase(tween::Ease::InQuad).SetUpdate(true);
    });
}

void PopIn(engine::SceneObject* container) {
    if (!container) return;
    tween::Kill(container);
    container->SetLocalScale({0, 0, 1});
    tween::Scale(container, 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
}

}  // namespace exchange_motion
