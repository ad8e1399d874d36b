#pragma once
// What the weapon screens' popups share: the body scales in from nothing with an out-back
// ease on real time, whatever was running on it before.
#include "engine/tween/Shortcuts.h"
#include "engine/ui/RectTransform.h"

namespace weapon_popup {

inline void ScaleIn(engine::RectTransform* body) {
    if (!body) return;
    engine::SceneObject* o = body->gameObject();
    engine::tween::Kill(o);
    o->SetLocalScale({0, 0, 1});
    engine::tween::Scale(o, 1.0f, 0.5f).SetEase(engine::tween::Ease::OutBack).SetUpdate(true);
}

}  // namespace weapon_popup
