/*
 * Builds the icon template of a grid and tells whether an icon lies within a window. IconTemplate
 * places a marker on the top and bottom edge of the icon, and InWindow compares the world heights
 * of such markers with those of the window. SetActive can then switch objects on or off without
 * repeating a state they already have.
 */
#include "weapons/screens/CollectionGrid.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;

namespace collection_grid {

namespace {

void EdgeMarker(engine::SceneObject* parent, const char* name, float y) {
    auto* rt = tp::Rect(parent, name, {0, 0});
    // Both anchors share one point, so the marker stays on its edge when the parent changes size:
    // y 1 is the top, 0 the bottom.
    rt->SetAnchors({0.5f, y}, {0.5f, y});
    rt->SetAnchoredPosition({0, 0});
}

engine::Image* Part(engine::SceneObject* parent, const char* name, engine::Color color, engine::Vec2 size) {
    auto* image = tp::Picture(parent, name, color, size);
    // Pictures laid over the button must not catch the pointer, or they would block clicks meant
    // for it.
    image->SetRaycastTarget(false);
    return image;
}

float WorldY(const engine::RectTransform* rt) {
    return rt->gameObject()->position().y;
}

}  // namespace

engine::Image* IconTemplate(engine::SceneObject& root, engine::Vec2 size, float inset) {
    auto* rt = engine::RectTransform::Ensure(&root);
    rt->SetSizeDelta(size);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    auto* back = tp::Picture(&root, "Back", {0.3f, 0.3f, 0.36f, 1}, size);
    tp::Stretch(back->rectTransform());
    tp::AddButton(back);
    Part(back->gameObject(), "Icon", {1, 1, 1, 1}, size - engine::Vec2{inset, inset});
    tp::Stretch(Part(back->gameObject(), "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    EdgeMarker(&root, "Top", 1);
    EdgeMarker(&root, "Bottom", 0);
    return back;
}

bool InWindow(const engine::RectTransform* iconTop, const engine::RectTransform* iconBottom,
              const engine::RectTransform* windowTop, const engine::RectTransform* windowBottom) {
    // Touching edges count as inside. For a window from 100 down to 0, an icon from 130 to 90 is
    // in, while one from 150 to 101 is out.
    return !(WorldY(iconBottom) > WorldY(windowTop) || WorldY(iconTop) < WorldY(windowBottom));
}

void SetActive(engine::SceneObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace collection_grid
