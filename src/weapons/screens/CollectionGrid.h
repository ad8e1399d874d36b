#pragma once
// What the two pages of the collection screen share: an icon made of a frame that is its
// button, a picture and a dim cover, with markers on its top and bottom edges; and the
// culling of icons outside the visible band of a scrolling page.
#include "engine/base/Math.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace collection_grid {

// Builds the icon under `root` (hung from its parent's top-left corner): "Back" (the
// button), "Back/Icon" inset by `inset`, "Back/Dim", and the markers "Top" and "Bottom".
// The frame, to add more to it.
engine::Image* IconTemplate(engine::SceneObject& root, engine::Vec2 size, float inset);

// Whether an icon with those edge markers is within the window between the page's edge
// markers, by world height: not below the bottom nor above the top.
bool InWindow(const engine::RectTransform* iconTop, const engine::RectTransform* iconBottom,
              const engine::RectTransform* windowTop, const engine::RectTransform* windowBottom);

// Shows or hides the object only when that changes its state.
void SetActive(engine::SceneObject* object, bool active);

}  // namespace collection_grid
