#pragma once
// Taps on the world: a tap that no UI element was under, at its press or its release,
// is cast through the main camera; when both ends land on the same collider, the
// nearest click handler from the collider's object up hears OnPointerClick.
#include "engine/ui/EventSystem.h"

namespace engine::ui::detail {

// Called by the input step for every tap; does nothing when the UI was under it.
void DeliverWorldTap(PointerEventData& p);

}  // namespace engine::ui::detail
