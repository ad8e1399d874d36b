/*
 * Picks box colliders with rays. Each collider lists itself while it exists, and physics::Raycast
 * tests the active ones and keeps the nearest hit. RaycastScreen builds the ray from a camera and
 * a screen point first, with a reach that matches where that ray starts.
 */
#include "engine/render/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Camera.h"

namespace engine {
namespace {

std::vector<BoxCollider*>& Colliders() {
    static std::vector<BoxCollider*> all;
    return all;
}

}  // namespace

BoxCollider::BoxCollider() {
    Colliders().push_back(this);
}

BoxCollider::~BoxCollider() {
    auto& all = Colliders();
    auto it = std::find(all.begin(), all.end(), this);
    if (it != all.end()) all.erase(it);
}

std::vector<BoxCollider*> BoxCollider::allColliders() {
    std::vector<BoxCollider*> out;
    for (BoxCollider* c : Colliders())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::optional<float> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    // In the object's local space the box is axis-aligned; the ray parameter stays the
    // world distance because the mapping is affine.
    const SceneObject* o = gameObject();
    const Vec3 origin = o->InverseTransformPoint(ray.origin);
    // Transforming two points and subtracting cancels the translation but keeps rotation and
    // scale, so the direction is deliberately not renormalised.
    const Vec3 dir = o->InverseTransformPoint(ray.origin + ray.direction) - origin;
    const float o3[3] = {origin.x, origin.y, origin.z};
    const float d3[3] = {dir.x, dir.y, dir.z};
    const float c3[3] = {_center.x, _center.y, _center.z};
    const float s3[3] = {std::abs(_size.x), std::abs(_size.y), std::abs(_size.z)};
    // Each axis narrows the span [enter, exit] in which the ray is inside the box. For a unit box
    // at the origin and a ray from z = -5 along +z, the z axis gives 4.5 to 5.5, so the hit is at
    // 4.5. Starting at 0 makes a ray from inside hit at 0.
    float enter = 0;
    float exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float lo = c3[i] - s3[i] * 0.5f;
        const float hi = c3[i] + s3[i] * 0.5f;
        // A ray parallel to these faces never crosses them, so it only has to lie between them;
        // dividing by 0 is avoided.
        if (d3[i] == 0) {
            if (o3[i] < lo || o3[i] > hi) return std::nullopt;
            continue;
        }
        float t1 = (lo - o3[i]) / d3[i];
        float t2 = (hi - o3[i]) / d3[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) return std::nullopt;
    }
    return enter;
}

namespace physics {

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) {
    std::optional<RaycastHit> best;
    for (BoxCollider* c : BoxCollider::allColliders()) {
        auto t = c->Raycast(ray, maxDistance);
        // On equal distances the collider made first is kept.
        if (!t || (best && *t >= best->distance)) continue;
        best = RaycastHit{c, *t, ray.origin + ray.direction * *t};
    }
    return best;
}

Ray ScreenPointToRay(const Camera& camera, Vec2 screen) {
    const SceneObject* o = camera.gameObject();
    if (camera.orthographic()) {
        // The drawing clips no depth, so the ray starts the far distance behind the camera.
        const Vec3 forward = o->TransformDirection({0, 0, 1}).normalized();
        const Vec3 through = camera.ScreenToWorldPoint({screen.x, screen.y, 0});
        return {through - forward * camera.farClipPlane(), forward};
    }
    // The near-plane point only gives the direction. The ray starts at the camera, so boxes closer
    // than the near plane can be hit too.
    const Vec3 through = camera.ScreenToWorldPoint({screen.x, screen.y, camera.nearClipPlane()});
    return {o->position(), (through - o->position()).normalized()};
}

std::optional<RaycastHit> RaycastScreen(const Camera& camera, Vec2 screen) {
    const Ray ray = ScreenPointToRay(camera, screen);
    // With a far distance of 1000, the orthographic ray starts 1000 behind the camera and needs
    // 2000 to end 1000 in front.
    const float reach = camera.orthographic() ? 2 * camera.farClipPlane() : camera.farClipPlane();
    return Raycast(ray, reach);
}

}  // namespace physics
}  // namespace engine
