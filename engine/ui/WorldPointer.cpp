/*
 * Passes a tap to a world object only when no UI object was hit at either end and both ends hit
 * the same collider.
 */
#include "engine/ui/WorldPointer.h"

#include "engine/render/Camera.h"
#include "engine/render/Collider.h"

namespace engine::ui::detail {

void DeliverWorldTap(PointerEventData& p) {
    if (p.pointerPressRaycast.gameObject || p.pointerCurrentRaycast.gameObject) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    const auto atPress = physics::RaycastScreen(*camera, p.pressPosition);
    const auto atRelease = physics::RaycastScreen(*camera, p.position);
    // Sliding from one collider to another cancels the tap, even if both share a click handler.
    if (!atPress || !atRelease || atPress->collider != atRelease->collider) return;
    SceneObject* handler = GetEventHandler<IPointerClickHandler>(atRelease->collider->gameObject());
    if (handler) Execute<IPointerClickHandler>(handler, p, &IPointerClickHandler::OnPointerClick);
}

}  // namespace engine::ui::detail
