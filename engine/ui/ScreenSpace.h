#pragma once
// Conversions between screen pixels, canvas rectangles and the world, through
// the camera that shows them (none for overlay canvases, where world = screen).
#include "engine/base/Math.h"

namespace engine {
class Camera;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace engine::ui {

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
// Where the ray through the screen point meets the rectangle's plane; false when it never does.
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera,
                                        Vec3& world);
// The same point in the rectangle's local space (relative to its pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera,
                                        Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera);
// The camera that shows an object: its canvas's event camera for UI, else the main camera.
Camera* CameraFor(const SceneObject* object);

}  // namespace engine::ui
