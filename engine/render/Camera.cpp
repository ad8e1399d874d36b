/*
 * Converts points between world, viewport and screen space, and keeps a list of the existing
 * cameras for main and allCameras to search. World and screen conversions go through viewport
 * space, where the camera's rect and the screen size are applied. The conversions read the pose
 * from the owning object, so the camera must be attached to one.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Device.h"

namespace engine {
namespace {

// Non-owning pointers in construction order, inactive cameras included; the constructor adds and
// the destructor removes.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}

}  // namespace

int32_t Screen::width() {
    return Device::RenderWidth();
}
int32_t Screen::height() {
    return Device::RenderHeight();
}

Camera::Camera() {
    Cameras().push_back(this);
}

Camera::~Camera() {
    auto& all = Cameras();
    auto it = std::find(all.begin(), all.end(), this);
    if (it != all.end()) all.erase(it);
}

// If several active cameras are marked main, the one constructed first wins.
Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->_isMain && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in construction order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->_depth < b->_depth; });
    return out;
}

int32_t Camera::pixelWidth() const {
    return static_cast<int32_t>(std::lround(Screen::width() * _rect.width));
}
int32_t Camera::pixelHeight() const {
    return static_cast<int32_t>(std::lround(Screen::height() * _rect.height));
}

float Camera::aspect() const {
    const float h = Screen::height() * _rect.height;
    return h > 0 ? Screen::width() * _rect.width / h : 1.0f;
}

// With orthographic size 5 and aspect 2 the half extents are 5 and 10, so a local x of 5 maps to
// 0.5 + 5 / 20 = 0.75. In perspective the half height grows with local z.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const SceneObject* o = gameObject();
    const Vec3 local = o->rotation().Inverse() * (world - o->position());
    float halfH = _orthographicSize;
    if (!_orthographic) halfH = local.z * std::tan(_fieldOfView * 0.5f * math::kDeg2Rad);
    const float halfW = halfH * aspect();
    // A perspective point level with the camera has no extent to divide by, so it reports the
    // centre.
    if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, local.z};
    return {0.5f + local.x / (2 * halfW), 0.5f + local.y / (2 * halfH), local.z};
}

// In perspective, viewport.z sets the spread: at z = 0 every point falls on the camera's position.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const SceneObject* o = gameObject();
    float halfH = _orthographicSize;
    if (!_orthographic) halfH = viewport.z * std::tan(_fieldOfView * 0.5f * math::kDeg2Rad);
    const float halfW = halfH * aspect();
    const Vec3 local{(viewport.x - 0.5f) * 2 * halfW, (viewport.y - 0.5f) * 2 * halfH, viewport.z};
    return o->position() + o->rotation() * local;
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {(_rect.x + v.x * _rect.width) * w, (_rect.y + v.y * _rect.height) * h, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const float w = Screen::width() * _rect.width, h = Screen::height() * _rect.height;
    return {w > 0 ? (s.x - _rect.x * Screen::width()) / w : 0,
            h > 0 ? (s.y - _rect.y * Screen::height()) / h : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine
