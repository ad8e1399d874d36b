#pragma once
// Glue between the ui area's parts; not for other areas.
namespace engine {
class RectTransform;
}

namespace engine::ui::detail {
// A rectangle's size, anchors or pivot changed: layouts that depend on it go dirty.
void RectDimensionsChanged(RectTransform* rect);
// Registers the ui area's per-frame systems and world reset once.
void EnsureSystems();
}  // namespace engine::ui::detail
