#pragma once
// World colliders for pointer picking: a box in its object's local space (centre, size),
// and a ray cast that finds the nearest one. A size of 0 on an axis makes a flat box,
// which a ray along that axis still hits.
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Camera;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class BoxCollider;

struct RaycastHit {
    BoxCollider* collider = nullptr;  // valid for the length of the call that got it
    float distance = 0;               // along the ray, in world units
    Vec3 point;
};

class BoxCollider : public Component {
public:
    BoxCollider();
    ~BoxCollider() override;

    Vec3 center() const { return _center; }
    void SetCenter(Vec3 c) { _center = c; }
    Vec3 size() const { return _size; }
    void SetSize(Vec3 s) { _size = s; }

    // Where the ray enters the box within `maxDistance`; a ray starting inside hits at 0.
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const;

    // Active and enabled colliders, in the order they were made.
    static std::vector<BoxCollider*> allColliders();

private:
    Vec3 _center;
    Vec3 _size = Vec3::one();
};

namespace physics {

// The nearest active and enabled collider on the ray, or none.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance);

// The ray from the camera through a screen point. An orthographic camera draws every
// depth, so its ray runs along the camera's forward axis from the far distance behind
// the camera; a perspective one runs from the camera through the point.
Ray ScreenPointToRay(const Camera& camera, Vec2 screen);

// The nearest collider under a screen point as the camera sees it: within the far
// distance on both sides of an orthographic camera, in front of a perspective one.
std::optional<RaycastHit> RaycastScreen(const Camera& camera, Vec2 screen);

}  // namespace physics
}  // namespace engine
