#pragma once
// Cameras map world space to the viewport (0..1 over the camera's rect) and to
// screen pixels. A camera looks along its forward axis (+z when unrotated).
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// The screen the cameras and canvases map to: the device's render size.
struct Screen {
    static int32_t width();
    static int32_t height();
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool ortho) { _orthographic = ortho; }
    // Half the view height in world units.
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Vertical field of view in degrees (perspective).
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float nearClipPlane() const { return _near; }
    float farClipPlane() const { return _far; }
    void SetNearClipPlane(float d) { _near = d; }
    void SetFarClipPlane(float d) { _far = d; }
    // Cameras draw in depth order (larger on top).
    float depth() const { return _depth; }
    void SetDepth(float d) { _depth = d; }
    Color backgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }
    // The part of the screen it draws to, in viewport units (0..1).
    Rect rect() const { return _rect; }
    void SetRect(Rect r) { _rect = r; }

    // The camera Main() answers with, when it is active and enabled.
    bool isMain() const { return _isMain; }
    void SetMain(bool main) { _isMain = main; }
    static Camera* main();
    // Active and enabled cameras in depth order.
    static std::vector<Camera*> allCameras();

    int32_t pixelWidth() const;
    int32_t pixelHeight() const;
    float aspect() const;

    // z of a viewport or screen point is the distance in front of the camera.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

private:
    bool _orthographic = true;
    float _orthographicSize = 5;
    float _fieldOfView = 60;
    float _near = 0.3f;
    float _far = 1000;
    float _depth = 0;
    Color _background = Color::black();
    Rect _rect{0, 0, 1, 1};
    bool _isMain = false;
};

}  // namespace engine
