/*
 * Fits canvases to the screen and finds the UI elements under a screen point. Setters, Awake and
 * ForceUpdateCanvases lead to UpdateLayout, which takes a scale factor from the scaler or the
 * canvas itself, then sizes and places root screen-space canvases. Raycasts go the other way:
 * SortedCanvases gives the order, RaycastInto turns the screen point into a world point, and Walk
 * carries it down the tree into local spaces. Both directions rely on one registry that canvases
 * join in their constructor and leave in their destructor.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Internal.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Holds plain pointers without owning them; the Canvas destructor takes its own entry out of
// `all`.
struct CanvasRegistry {
    std::vector<Canvas*> all;
    uint64_t nextSequence = 1;
    std::vector<Canvas*> pass;  // ForceUpdateCanvases' copy of `all`
    bool updating = false;
};

// A function-local static is built on first use, so it exists before the first canvas registers,
// whatever the order of static initialisation.
CanvasRegistry& Canvases() {
    static CanvasRegistry registry;
    return registry;
}

// Edges count as inside, and z is ignored.
bool Inside(const Rect& r, Vec3 p) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

struct Walk {
    const Canvas* canvas;
    const SceneObject* root;
    Vec2 screen;
    Vec3 world;
    std::vector<RaycastResult>* out;
    bool firstOnly;

    // Visits children last to first, then the object: reverse draw order, so the
    // first hit is the topmost.
    bool Visit(SceneObject* o, Vec3 inParent, const Rect& parentRect, bool parentBlocked) const {
        if (!o->activeSelf()) return false;
        if (o != root) {
            // Such a canvas is a sorting root that SortedCanvases lists itself, so walking into it
            // here would report its hits twice in RaycastAll. The root is exempt, or a nested
            // canvas could not be raycast at all.
            if (auto* c = static_cast<Canvas*>(o->slot(ComponentSlot::Canvas));
                c && c->isActiveAndEnabled() && c->overrideSorting())
                return false;
        }
        const Vec3 s = o->localScale();
        // A flattened object has no area to hit, and the division below needs both factors
        // non-zero. Its children are skipped with it.
        if (s.x == 0 || s.y == 0) return false;
        // Undoes position, then rotation, then scale, the reverse of how a local transform is
        // applied. With position (10, 50), no rotation and scale 2, the parent point (110, 50)
        // becomes (50, 0).
        Vec3 local = o->localRotation().Inverse() * (inParent - o->localPosition());
        local = {local.x / s.x, local.y / s.y, s.z != 0 ? local.z / s.z : 0};

        bool blocked = parentBlocked;
        // A group that ignores its parents replaces the inherited state; otherwise one blocked
        // level keeps the levels below blocked. A blocked object is still walked, because a deeper
        // group may ignore its parents and accept hits again.
        if (CanvasGroup* g = CanvasGroup::Of(o); g && g->isActiveAndEnabled())
            blocked = g->ignoreParentGroups() ? !g->blocksRaycasts() : (blocked || !g->blocksRaycasts());
        RectTransform* rt = RectTransform::Of(o);
        const Rect rect = rt ? rt->RectIn(parentRect) : Rect{};
        // A point outside the mask drops the whole subtree, including children that reach beyond
        // the mask's rectangle.
        if (Mask* m = Mask::Of(o); m && m->isActiveAndEnabled() && rt && !Inside(rect, local)) return false;

        for (size_t i = o->childCount(); i-- > 0;)
            if (Visit(o->GetChild(i), local, rect, blocked)) return true;

        if (blocked || !rt) return false;
        Graphic* g = Graphic::Of(o);
        if (!g || !g->raycastTarget() || !g->isActiveAndEnabled() || !g->HitsLocalPoint(local.xy(), rect))
            return false;
        // The result carries the point the raycast began with, not the local one. Returning true
        // unwinds the whole recursion, which is how a first-only query stops early.
        out->push_back({o, g, const_cast<Canvas*>(canvas), screen, world});
        return firstOnly;
    }
};

// The local transforms of an object and its ancestors: while they stay the same bit for bit,
// so do its world position, rotation and scale.
struct Chain {
    struct Link {
        Vec3 position;
        Quaternion rotation;
        Vec3 scale;
    };
    // Index 0 is the object itself, the last entry its topmost ancestor.
    std::vector<Link> links;

    static_assert(sizeof(Link) == 10 * sizeof(float), "a link is ten floats, no padding");
    // Bitwise comparison treats a NaN as equal to the same NaN, and 0 as different from -0; the
    // latter costs just one extra fit.
    static bool Same(const Link& a, const Link& b) { return std::memcmp(&a, &b, sizeof(Link)) == 0; }
    // Takes the chain of `o` (none for no object); true when it is the one held before.
    bool Take(const SceneObject* o) {
        // The loop goes on after a difference so that the stored chain is complete for the next
        // call. Moving from three levels to two leaves n at 2, which trims the list and reports a
        // change.
        bool same = true;
        size_t n = 0;
        for (; o; o = o->parent(), ++n) {
            const Link link{o->localPosition(), o->localRotation(), o->localScale()};
            if (n < links.size()) {
                if (!Same(links[n], link)) {
                    same = false;
                    links[n] = link;
                }
            } else {
                same = false;
                links.push_back(link);
            }
        }
        if (n != links.size()) {
            same = false;
            links.resize(n);
        }
        return same;
    }
};

}  // namespace

struct Canvas::Fit {
    // Inputs besides the two chains, compared bit for bit.
    struct Inputs {
        // Compared by address; the camera's placement is covered by its own chain.
        const Camera* camera = nullptr;
        bool orthographic = false;
        std::array<float, 6> values{};  // screen width and height, scale, plane distance, camera size, angle

        bool operator==(const Inputs& o) const {
            return camera == o.camera && orthographic == o.orthographic &&
                   std::memcmp(values.data(), o.values.data(), sizeof(float) * values.size()) == 0;
        }
    };
    // Needed because a canvas without parent or camera matches the empty chains on its very first
    // fit, before any result is stored.
    bool valid = false;
    Inputs inputs{};
    Chain parent, camera;
    // The object's local transform the fit gave.
    Vec3 position;
    Quaternion rotation;
    Vec3 scale;
};

// ---- Canvas

Canvas::Canvas() {
    auto& reg = Canvases();
    _sequence = reg.nextSequence++;
    reg.all.push_back(this);
}

Canvas::~Canvas() {
    auto& all = Canvases().all;
    // Must happen before the object goes away, since SortedCanvases and ForceUpdateCanvases
    // dereference the entries. The slot is cleared only if it names this canvas, as another one on
    // the same object may hold it.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (gameObject() && gameObject()->slot(ComponentSlot::Canvas) == this)
        gameObject()->SetSlot(ComponentSlot::Canvas, nullptr);
}

void Canvas::Awake() {
    ui::detail::EnsureSystems();
    // Has to come before UpdateLayout, which returns at once when the object has no RectTransform.
    RectTransform::Ensure(gameObject());
    if (!gameObject()->slot(ComponentSlot::Canvas)) gameObject()->SetSlot(ComponentSlot::Canvas, this);
    UpdateLayout();
}

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    UpdateLayout();
}

void Canvas::SetWorldCamera(Camera* camera) {
    _camera = camera;
    UpdateLayout();
}

void Canvas::SetPlaneDistance(float d) {
    _planeDistance = d;
    UpdateLayout();
}

// Kept but without effect on the result while an enabled scaler supplies the factor.
void Canvas::SetScaleFactor(float s) {
    _ownScaleFactor = s;
    UpdateLayout();
}

// The search starts at the parent, and disabled canvases are passed over, so a canvas below a
// disabled one can still be a root.
bool Canvas::isRootCanvas() const {
    for (SceneObject* o = gameObject()->parent(); o; o = o->parent())
        if (auto* c = static_cast<Canvas*>(o->slot(ComponentSlot::Canvas)); c && c->enabled()) return false;
    return true;
}

// Keeps overwriting `found` on the way up, so the topmost enabled canvas wins; without one above,
// the canvas returns itself.
Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    for (SceneObject* o = gameObject()->parent(); o; o = o->parent())
        if (auto* c = static_cast<Canvas*>(o->slot(ComponentSlot::Canvas)); c && c->enabled()) found = c;
    return found;
}

// A world-space canvas falls back to the main camera. A camera canvas without a camera gives null
// and is then placed and raycast like an overlay.
Camera* Canvas::eventCamera() const {
    if (_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* cam = _camera.Get();
    if (_renderMode == RenderMode::WorldSpace && !cam) return Camera::main();
    return cam;
}

CanvasScaler* Canvas::Scaler() {
    const SceneObject* o = gameObject();
    // The separate flag lets a missing scaler be remembered too, so null is not searched for again
    // until the component version changes.
    if (!_scalerKnown || _scalerVersion != o->componentsVersion()) {
        _scaler = o->GetComponent<CanvasScaler>();
        _scalerVersion = o->componentsVersion();
        _scalerKnown = true;
    }
    return _scaler;
}

void Canvas::UpdateLayout() {
    SceneObject* o = gameObject();
    RectTransform* rt = RectTransform::Of(o);
    if (!rt) return;
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    float s = _ownScaleFactor;
    if (auto* scaler = Scaler(); scaler && scaler->enabled()) s = scaler->ComputeScaleFactor(screen);
    // The negated test also catches NaN, which fails every comparison. The factor divides the
    // screen size below, so it must be positive and finite.
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    // Stored before the early return, so nested and world-space canvases get a factor although
    // their size and place stay untouched.
    _scaleFactor = s;
    if (_renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;

    rt->SetPivot({0.5f, 0.5f});
    // Size in canvas units: a 1080x1920 screen at factor 1.5 gives 720x1280.
    rt->SetSizeDelta(screen / s);
    // Fitting again to the same screen, camera and parents would give the same local
    // transform: write the one kept instead of working it out.
    Camera* cam = eventCamera();
    if (!_fit) _fit = std::make_unique<Fit>();
    Fit::Inputs in;
    in.camera = cam;
    in.values = {screen.x, screen.y, s, _planeDistance, 0, 0};
    if (cam) {
        in.orthographic = cam->orthographic();
        in.values[4] = cam->orthographicSize();
        in.values[5] = cam->fieldOfView();
    }
    // Both chains are taken before the test below; inside its && a changed parent would skip
    // updating the camera chain.
    const bool sameParents = _fit->parent.Take(o->parent());
    const bool sameCamera = _fit->camera.Take(cam ? cam->gameObject() : nullptr);
    if (_fit->valid && sameParents && sameCamera && in == _fit->inputs) {
        o->SetLocalPosition(_fit->position);
        o->SetLocalRotation(_fit->rotation);
        o->SetLocalScale(_fit->scale);
        return;
    }
    _fit->inputs = in;
    // Without a camera one world unit is one pixel, so a 1080x1920 screen centres the canvas at
    // (540, 960, 0).
    Vec3 position{screen.x / 2, screen.y / 2, 0};
    Quaternion rotation;
    float scale = s;
    if (cam && screen.y > 0) {
        const SceneObject* co = cam->gameObject();
        const float d = _planeDistance;
        position = co->position() + co->rotation() * Vec3{0, 0, d};
        rotation = co->rotation();
        // Height the camera sees at the plane distance. For orthographic size 5 it is 10; with
        // factor 1.5 and 1920 pixels the scale is 10 * 1.5 / 1920 = 0.0078125, and the 1280 units
        // of canvas height fill exactly 10.
        const float viewHeight = cam->orthographic()
                                     ? 2 * cam->orthographicSize()
                                     : 2 * d * std::tan(cam->fieldOfView() * 0.5f * math::kDeg2Rad);
        scale = viewHeight * s / screen.y;
    }
    o->SetPosition(position);
    o->SetRotation(rotation);
    Vec3 parentScale = o->parent() ? o->parent()->lossyScale() : Vec3::one();
    // Cancels the parents' scale: 1.5 under a parent scaled 0.5 needs a local 3. A zero parent
    // scale leaves the value undivided.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    o->SetLocalScale({div(scale, parentScale.x), div(scale, parentScale.y), div(scale, parentScale.z)});
    _fit->position = o->localPosition();
    _fit->rotation = o->localRotation();
    _fit->scale = o->localScale();
    _fit->valid = true;
}

void Canvas::ForceUpdateCanvases() {
    // The canvases as they stand, in a list kept for the next frame (a nested call takes
    // its own): a layout may add or remove canvases.
    auto& reg = Canvases();
    std::vector<Canvas*> nested;
    // Refilling reg.pass in a nested call would invalidate the loop that is still iterating over
    // it.
    std::vector<Canvas*>& all = reg.updating ? nested : reg.pass;
    all.assign(reg.all.begin(), reg.all.end());
    const bool outer = !reg.updating;
    reg.updating = true;
    // The destructor clears the flag on an exception as well, and only for the outermost call, so
    // a nested call cannot release the shared list early.
    struct Done {
        CanvasRegistry& reg;
        bool outer;
        ~Done() {
            if (outer) reg.updating = false;
        }
    } done{reg, outer};
    for (Canvas* c : all)
        if (c->isActiveAndEnabled()) c->UpdateLayout();
    LayoutRebuilder::RebuildDirty();
}

void Canvas::RaycastInto(Vec2 screenPoint, std::vector<RaycastResult>& out, bool firstOnly) const {
    if (!isActiveAndEnabled() || !_raycastEnabled) return;
    const SceneObject* root = gameObject();
    Vec3 world{screenPoint.x, screenPoint.y, 0};
    if (Camera* cam = eventCamera()) {
        const SceneObject* co = cam->gameObject();
        // Distance from camera to canvas measured along the view direction, so that the
        // unprojected point lies at the canvas's depth. For overlays the pixel position already is
        // the world position.
        const float d = Dot(root->position() - co->position(), co->rotation() * Vec3::forward());
        world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, d});
    }
    // The walk carries the point down in each object's local space.
    const Vec3 inParent = root->parent() ? root->parent()->InverseTransformPoint(world) : world;
    // Visit begins at the root, so groups above it are consulted once here.
    const bool blocked = root->parent() && !CanvasGroup::AllowsRaycasts(root->parent());
    Walk walk{this, root, screenPoint, world, &out, firstOnly};
    const RectTransform* rootRect = RectTransform::Of(root);
    walk.Visit(const_cast<SceneObject*>(root), inParent, rootRect ? rootRect->ParentRect() : Rect{}, blocked);
}

void Canvas::Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) const {
    RaycastInto(screenPoint, out, false);
}

RaycastResult Canvas::RaycastFirst(Vec2 screenPoint) const {
    std::vector<RaycastResult> out;
    RaycastInto(screenPoint, out, true);
    return out.empty() ? RaycastResult{} : out.front();
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvases().all)
        if (c->isActiveAndEnabled() && c->isSortingRoot()) out.push_back(c);
    auto key = [](const Canvas* c) {
        const Camera* cam = c->eventCamera();
        // Infinity puts canvases without a camera above any camera depth. The sequence number is
        // unique, so the order is total: with all else equal, canvas 7 comes before canvas 3.
        const float depth = cam ? cam->depth() : std::numeric_limits<float>::infinity();
        return std::tuple(depth, SortingLayer::GetLayerValueFromID(c->_sortingLayerID), c->_sortingOrder,
                          c->_sequence);
    };
    std::sort(out.begin(), out.end(), [&](const Canvas* a, const Canvas* b) { return key(a) > key(b); });
    return out;
}

void Canvas::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    for (Canvas* c : SortedCanvases()) c->Raycast(screenPoint, out);
}

// ---- CanvasScaler

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    if (_mode == CanvasScaleMode::ConstantPixelSize) return _scaleFactor;
    // Remembers just the logarithmic blend below; the other modes return before storing. Changed()
    // clears it, so a stored factor fits the current settings.
    if (_isComputed && std::memcmp(&screen, &_computedFor, sizeof screen) == 0) return _computed;
    // Keeps zero or negative sizes out of the divisions and logarithms.
    if (_reference.x <= 0 || _reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float sx = screen.x / _reference.x, sy = screen.y / _reference.y;
    switch (_match) {
        // With reference 720x1280 and screen 1080x2400 the ratios are 1.5 and 1.875. Expand takes
        // 1.5 and the canvas becomes 720x1600, never below the reference; Shrink takes 1.875 and
        // gives 576x1280, never above it.
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending logarithms makes doubling and halving cancel: ratios 2 and 0.5 at match 0.5 give 1,
    // where a plain average would give 1.25.
    const float lw = std::log2(sx), lh = std::log2(sy);
    _computed = std::pow(2.0f, math::LerpUnclamped(lw, lh, _matchWidthOrHeight));
    _computedFor = screen;
    _isComputed = true;
    return _computed;
}

void CanvasScaler::Awake() {
    Changed();
}
void CanvasScaler::OnEnable() {
    Changed();
}
void CanvasScaler::OnDisable() {
    Changed();
}

// The stored factor is dropped first, because UpdateLayout asks for the factor straight away and
// would otherwise get the old one.
void CanvasScaler::Changed() {
    _isComputed = false;
    if (auto* c = GetComponent<Canvas>()) c->UpdateLayout();
}
void CanvasScaler::SetUiScaleMode(CanvasScaleMode mode) {
    _mode = mode;
    Changed();
}
void CanvasScaler::SetReferenceResolution(Vec2 r) {
    _reference = r;
    Changed();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode m) {
    _match = m;
    Changed();
}
void CanvasScaler::SetMatchWidthOrHeight(float m) {
    // Clamping keeps the blended factor between the width and height ratios.
    _matchWidthOrHeight = math::Clamp01(m);
    Changed();
}
void CanvasScaler::SetScaleFactor(float s) {
    _scaleFactor = s;
    Changed();
}

// ---- CanvasGroup

CanvasGroup::CanvasGroup() = default;

CanvasGroup::~CanvasGroup() {
    if (gameObject() && gameObject()->slot(ComponentSlot::CanvasGroup) == this)
        gameObject()->SetSlot(ComponentSlot::CanvasGroup, nullptr);
}

void CanvasGroup::Awake() {
    // The first group on an object keeps the slot; Of() does not find a second one.
    if (!gameObject()->slot(ComponentSlot::CanvasGroup))
        gameObject()->SetSlot(ComponentSlot::CanvasGroup, this);
}

// Starts at the object itself. Alpha 0.5 below a group of 0.8 gives 0.4, or 0.5 if the lower group
// ignores its parents, since its own alpha is multiplied in before the walk stops. No object gives
// 1.
float CanvasGroup::EffectiveAlpha(const SceneObject* o) {
    float a = 1;
    for (; o; o = o->parent())
        if (CanvasGroup* g = Of(o); g && g->enabled()) {
            a *= g->_alpha;
            if (g->_ignoreParentGroups) break;
        }
    return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject* o) {
    for (; o; o = o->parent())
        if (CanvasGroup* g = Of(o); g && g->enabled()) {
            // Tested before the ignore flag: ignoring parents shields a group from those above,
            // not from its own setting.
            if (!g->_interactable) return false;
            if (g->_ignoreParentGroups) break;
        }
    return true;
}

// The upward form of the rule Walk::Visit applies on its way down; change the two together, or
// hits will depend on where the walk began.
bool CanvasGroup::AllowsRaycasts(const SceneObject* o) {
    for (; o; o = o->parent())
        if (CanvasGroup* g = Of(o); g && g->enabled()) {
            if (!g->_blocksRaycasts) return false;
            if (g->_ignoreParentGroups) break;
        }
    return true;
}

}  // namespace engine
