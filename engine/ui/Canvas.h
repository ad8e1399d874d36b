#pragma once
// Canvases: roots of UI trees drawn over the screen, their scalers and the
// opacity/interaction groups inside them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class CanvasScaler;

class Camera;
class Canvas;
class Graphic;
class RectTransform;

enum class RenderMode : int32_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// One UI element under a screen point.
struct RaycastResult {
    SceneObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec2 screenPosition;
    Vec3 worldPosition;
};

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    // The camera of a ScreenSpaceCamera canvas (drawn as an overlay without one)
    // or of a WorldSpace canvas.
    Camera* worldCamera() const { return _camera.Get(); }
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d);

    // Canvases with a larger order are drawn (and hit) above others.
    int32_t sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int32_t order) { _sortingOrder = order; }
    int32_t sortingLayerID() const { return _sortingLayerID; }
    void SetSortingLayerID(int32_t id) { _sortingLayerID = id; }
    // A nested canvas with its own sorting is raycast as a root of its own.
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool v) { _overrideSorting = v; }

    // No Canvas above it in the tree.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Whether it is raycast on its own (a root, or a nested canvas with its own sorting).
    bool isSortingRoot() const { return isRootCanvas() || _overrideSorting; }

    // Screen pixels per canvas unit (from the CanvasScaler when there is one).
    float scaleFactor() const { return _scaleFactor; }
    // Used when the canvas has no scaler.
    void SetScaleFactor(float s);

    // The camera that maps screen points onto this canvas; none for overlays.
    Camera* eventCamera() const;

    // Switches raycasts on this canvas on or off.
    bool raycastEnabled() const { return _raycastEnabled; }
    void SetRaycastEnabled(bool v) { _raycastEnabled = v; }

    // Fits a root screen-space canvas to the screen: size, scale and place.
    // The ui system does it every frame; call it after changing the screen.
    void UpdateLayout();
    // Every canvas fitted and every dirty layout rebuilt, now.
    static void ForceUpdateCanvases();

    // Hits on this canvas at a screen point, topmost first, appended to `out`.
    void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) const;
    // The first hit only (cheaper); none when nothing is hit.
    RaycastResult RaycastFirst(Vec2 screenPoint) const;

    // Active sorting-root canvases, topmost first: overlays above camera canvases,
    // then camera depth, sorting layer, sorting order, and later-made above earlier.
    static std::vector<Canvas*> SortedCanvases();
    // Hits over every canvas, topmost first.
    static void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);

    uint64_t sequence() const { return _sequence; }

protected:
    void Awake() override;

private:
    void RaycastInto(Vec2 screenPoint, std::vector<RaycastResult>& out, bool firstOnly) const;
    // The object's scaler, looked up again only when its components change.
    CanvasScaler* Scaler();
    // What the last fit to the screen read and wrote: the same inputs give the same place.
    struct Fit;
    std::unique_ptr<Fit> _fit;
    CanvasScaler* _scaler = nullptr;
    uint32_t _scalerVersion = 0;
    bool _scalerKnown = false;
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _camera;
    float _planeDistance = 100;
    int32_t _sortingOrder = 0;
    int32_t _sortingLayerID = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1;
    float _ownScaleFactor = 1;
    bool _raycastEnabled = true;
    uint64_t _sequence = 0;
};

enum class CanvasScaleMode : int32_t { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight, Expand, Shrink };

// Scales its canvas with the screen against a reference resolution.
class CanvasScaler : public Component {
public:
    static constexpr Vec2 kReferenceResolution{720, 1280};

    CanvasScaleMode uiScaleMode() const { return _mode; }
    void SetUiScaleMode(CanvasScaleMode mode);
    Vec2 referenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 r);
    ScreenMatchMode screenMatchMode() const { return _match; }
    void SetScreenMatchMode(ScreenMatchMode m);
    // 0 matches the width, 1 the height, values between blend (logarithmically).
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m);
    // The factor of ConstantPixelSize.
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float s);

    float ComputeScaleFactor(Vec2 screen) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    // The last factor worked out and the screen it was for; a setting that changes forgets it.
    mutable Vec2 _computedFor;
    mutable float _computed = 1;
    mutable bool _isComputed = false;
    CanvasScaleMode _mode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 _reference = kReferenceResolution;
    ScreenMatchMode _match = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0;
    float _scaleFactor = 1;
};

// Opacity and interaction of a subtree.
class CanvasGroup : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    // Groups above this one are not consulted for its subtree.
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

    static CanvasGroup* Of(const SceneObject* o) {
        return o ? static_cast<CanvasGroup*>(o->slot(ComponentSlot::CanvasGroup)) : nullptr;
    }
    // Product of the enabled groups' alphas over the object and its ancestors.
    static float EffectiveAlpha(const SceneObject* o);
    // False when an enabled group over the object is not interactable.
    static bool AllowsInteraction(const SceneObject* o);
    // False when an enabled group over the object does not block raycasts.
    static bool AllowsRaycasts(const SceneObject* o);

protected:
    void Awake() override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
