/*
 * Helpers over scene objects, UI, materials and text, with almost no state of their own. The
 * placement helpers build on one another: the variants that take a parent move the object first
 * and reset it afterwards, and the canvas conversions all end in the viewport one. Null objects
 * passed to the placement helpers are ignored. The one thing remembered between calls that can
 * change is a material cache keyed by sprite atlas, which a world reset empties.
 */
#include "core/ScriptExtensions.h"

#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/World.h"
#include "engine/media/Skeleton.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr std::string_view kFastShader = "UI/Fast-Default";
constexpr std::string_view kFillPhase = "_FillPhase";

// The statics are built on first use, and initialising the second one registers the reset callback
// exactly once. An entry keeps its material alive until that reset, even when no image draws with
// it any more.
std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>& FastMaterials() {
    static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> cache;
    static const bool registered =
        (engine::world::RegisterReset("ScriptExtensions.FastMaterials", [] { cache.clear(); }), true);
    (void)registered;
    return cache;
}

// Appends a parent's images before those of its children. An inactive object ends the walk for its
// whole subtree.
void CollectActiveImages(engine::SceneObject* object, std::vector<engine::Image*>& out) {
    if (!object->activeInHierarchy()) return;
    for (auto* image : object->GetComponents<engine::Image>()) out.push_back(image);
    for (size_t i = 0; i < object->childCount(); ++i) CollectActiveImages(object->GetChild(i), out);
}
}  // namespace

void ScriptExtensions::ResetTransform(engine::SceneObject* object) {
    if (!object) return;
    object->SetLocalPosition(engine::Vec3::zero());
    object->SetLocalScale(engine::Vec3::one());
    object->SetLocalRotation(engine::Quaternion::identity());
}

// The transform reset comes first because the offsets written below decide the final position.
// Without a parent rectangle there are no edges to align to, so only the transform reset remains.
void ScriptExtensions::ResetRectTransform(engine::RectTransform* rect) {
    if (!rect) return;
    ResetTransform(rect->gameObject());
    auto* parentObject = rect->gameObject()->parent();
    auto* parent = parentObject ? parentObject->GetComponent<engine::RectTransform>() : nullptr;
    if (!parent) return;
    const engine::Rect p = parent->rect();
    const engine::Vec2 aMin = rect->anchorMin(), aMax = rect->anchorMax();
    engine::Vec2 offMax = rect->offsetMax();
    // yMax is half the height when the parent's pivot is centred, hence the factor 2. For a parent
    // 200 high and anchorMax.y of 0.5 this gives 2 * 0.5 * 100 = 100, and the anchor at height 100
    // plus 100 is the top edge. An anchor already on the edge gives 0.
    offMax.y = 2.0f * (1.0f - aMax.y) * p.yMax();
    rect->SetOffsetMax(offMax);
    // Offsets are read again before each write because the setter takes both axes and only one is
    // to change. Here xMin is negative for a centred pivot, so the offset points left from the
    // anchor.
    engine::Vec2 offMin = rect->offsetMin();
    offMin.x = 2.0f * aMin.x * p.xMin();
    rect->SetOffsetMin(offMin);
    offMax = rect->offsetMax();
    offMax.x = 2.0f * (1.0f - aMax.x) * p.xMax();
    rect->SetOffsetMax(offMax);
    offMin = rect->offsetMin();
    offMin.y = 2.0f * aMin.y * p.yMin();
    rect->SetOffsetMin(offMin);
}

void ScriptExtensions::ResetTransformUnder(engine::SceneObject* object, engine::SceneObject* parent) {
    if (!object) return;
    // Reparenting has to come before the reset: zero, one and identity are local values, and a
    // later move that keeps the world placement would recompute them.
    object->SetParent(parent, true);
    ResetTransform(object);
}

void ScriptExtensions::ResetTransformUnder(engine::Component* component, engine::SceneObject* parent) {
    if (component) ResetTransformUnder(component->gameObject(), parent);
}

void ScriptExtensions::ResetRectTransformUnder(engine::RectTransform* rect, engine::RectTransform* parent) {
    if (!rect) return;
    // A null parent moves the rectangle to the top level, where ResetRectTransform resets its
    // transform and leaves the edges alone.
    rect->gameObject()->SetParent(parent ? parent->gameObject() : nullptr, true);
    ResetRectTransform(rect);
}

// Borrows the other object as a temporary parent: a reset child sits exactly on it, and moving
// back with the world placement kept turns that into local values under the old parent. A null old
// parent returns the object to the top level.
void ScriptExtensions::CopyTransform(engine::SceneObject* object, engine::SceneObject* other) {
    if (!object || !other) return;
    engine::SceneObject* parent = object->parent();
    ResetTransformUnder(object, other);
    object->SetParent(parent, true);
}

engine::RectTransform* ScriptExtensions::RectTransform(engine::SceneObject* object) {
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* ScriptExtensions::RectTransform(engine::Component* component) {
    return component ? RectTransform(component->gameObject()) : nullptr;
}

void ScriptExtensions::FitHeight(engine::Image* image, float height) {
    if (!image) return;
    auto* rect = image->GetComponent<engine::RectTransform>();
    if (!rect) return;
    // The native size is written into the rectangle first so that it can be read back as the
    // aspect. A native 200 x 100 fitted to height 50 becomes 200 * 50 / 100 = 100 wide.
    image->SetNativeSize();
    const engine::Vec2 native = rect->sizeDelta();
    if (native.y == 0.0f) return;  // no sprite: nothing to keep the aspect of
    rect->SetSizeDelta({native.x * height / native.y, height});
}

// Viewport 0..1 is shifted by a half so that the centre maps to the origin: on a 1000 x 600
// canvas, (1, 0.5) gives (500, 0). A missing canvas or rectangle counts as size zero.
engine::Vec3 ScriptExtensions::ViewportToCanvasPosition(engine::Canvas* canvas, engine::Vec3 viewport) {
    auto* rect = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Vec2 size = rect ? rect->size() : engine::Vec2::zero();
    return {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, 0.0f};
}

engine::Vec3 ScriptExtensions::WorldToCanvasPosition(engine::Canvas* canvas, engine::Vec3 world,
                                                     engine::Camera* camera) {
    if (!camera) camera = engine::Camera::main();
    // With no camera at all the result is zero, which callers cannot tell from a point at the
    // canvas centre.
    if (!camera) return engine::Vec3::zero();
    return ViewportToCanvasPosition(canvas, camera->WorldToViewportPoint(world));
}

engine::Vec3 ScriptExtensions::ScreenToCanvasPosition(engine::Canvas* canvas, engine::Vec3 screen) {
    const auto w = static_cast<float>(engine::Device::ScreenWidth());
    const auto h = static_cast<float>(engine::Device::ScreenHeight());
    // Pixels divided by the screen size become viewport fractions, so canvas units need not match
    // pixels.
    return ViewportToCanvasPosition(canvas, {screen.x / w, screen.y / h, 0.0f});
}

// Inactive children are changed too, unlike in the image walk above.
void ScriptExtensions::ChangeLayersRecursively(engine::SceneObject* object, int32_t layer) {
    if (!object) return;
    object->SetLayer(layer);
    for (size_t i = 0; i < object->childCount(); ++i) ChangeLayersRecursively(object->GetChild(i), layer);
}

void ScriptExtensions::ChangeLayersRecursively(engine::SceneObject* object, std::string_view layerName) {
    static const std::map<std::string, int32_t, std::less<>> kLayers{
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    const auto it = kLayers.find(layerName);
    // The name is checked before the object, so an unknown name warns even when the object is
    // null.
    if (it == kLayers.end()) {
        engine::log::Warning("ScriptExtensions: no layer named '" + std::string(layerName) + "'");
        return;
    }
    ChangeLayersRecursively(object, it->second);
}

void ScriptExtensions::SetShader_UIFastDefault(engine::Component* component) {
    if (!component || !component->gameObject()) return;
    std::vector<engine::Image*> images;
    CollectActiveImages(component->gameObject(), images);
    auto& cache = FastMaterials();
    for (auto* image : images) {
        if (!image->isActiveAndEnabled() || !image->sprite()) continue;
        const std::string& texture = image->sprite()->atlas;
        auto it = cache.find(texture);
        // The first image met on an atlas supplies the material that is copied, and later images
        // on that atlas take over its other properties as well. Images on atlases A, A and B end
        // up with two materials.
        if (it == cache.end()) {
            auto copy = image->material()
                            ? std::make_shared<engine::Material>(*image->material())
                            : std::make_shared<engine::Material>("Default UI Material", "UI/Default");
            copy->SetShader(std::string(kFastShader));
            it = cache.emplace(texture, std::move(copy)).first;
        }
        image->SetMaterial(it->second);
    }
}

size_t ScriptExtensions::FastMaterialCount() {
    return FastMaterials().size();
}

void ScriptExtensions::ChangeShader(engine::SkeletonAnimation* skeleton, std::string_view shader) {
    if (!skeleton) return;
    auto* renderer = skeleton->GetComponent<engine::Renderer>();
    if (!renderer) return;
    auto current = renderer->sharedMaterial();
    // Copying leaves other renderers that share the old material unchanged. A renderer without a
    // material gets a fresh one.
    auto copy = current ? std::make_shared<engine::Material>(*current) : std::make_shared<engine::Material>();
    copy->SetShader(std::string(shader));
    renderer->SetSharedMaterial(std::move(copy));
}

void ScriptExtensions::ChangeFillPhase(engine::SkeletonAnimation* skeleton, float start, float end,
                                       float finish, float duration) {
    if (!skeleton) return;
    engine::Renderer* renderer = skeleton->GetComponent<engine::Renderer>();
    if (!renderer) return;
    engine::Ref<engine::Renderer> target(renderer);
    // Written at once so that the start value shows before the tween takes its first step.
    renderer->material().SetFloat(kFillPhase, start);
    // A plain tween reads its start once, before its first step: always `start`.
    engine::tween::To<float>([start] { return start; },
                             [target](float v) {
                                 // The renderer may be destroyed while the tween runs, so each
                                 // callback goes through the reference and not the raw pointer.
                                 if (auto* r = target.Get()) r->material().SetFloat(kFillPhase, v);
                             },
                             end, duration)
        .SetTarget(renderer, [target] { return static_cast<bool>(target); })
        .OnComplete([target, finish] {
            if (auto* r = target.Get()) r->material().SetFloat(kFillPhase, finish);
        });
}

int32_t ScriptExtensions::AsInt(std::string_view s) {
    int32_t v = 0;
    return engine::text::TryParse(s, v) ? v : 0;
}

int64_t ScriptExtensions::AsInt64(std::string_view s) {
    int64_t v = 0;
    return engine::text::TryParse(s, v) ? v : 0;
}

float ScriptExtensions::AsFloat(std::string_view s) {
    float v = 0;
    return engine::text::TryParse(s, v) ? v : 0.0f;
}

// Case and surrounding blanks are ignored, so " True " is true, while "1" and "yes" are false.
bool ScriptExtensions::AsBoolean(std::string_view s) {
    const std::string t = engine::text::ToLowerInvariant(engine::text::Trim(s));
    return t == "true";
}

engine::Result<engine::time::DateTime> ScriptExtensions::AsDateTime(std::string_view s) {
    const std::string t = engine::text::Trim(s);
    // Patterns are tried in order and the first that parses wins. A date alone is accepted with
    // slashes as well as with dashes.
    for (std::string_view pattern :
         {"yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", "yyyy-MM-dd", "yyyy/MM/dd"}) {
        auto parsed = engine::time::Parse(t, pattern);
        if (parsed) return parsed;
    }
    return engine::Result<engine::time::DateTime>::Fail("not a date-time: '" + t + "'");
}

// Only the direct lookup comes before descending, so this is not a search by depth: with A/C/x and
// B/x, the branch of A is exhausted first and A/C/x is returned.
engine::SceneObject* FindChildRecursion::Find(engine::SceneObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (auto* direct = parent->Find(name)) return direct;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (auto* found = Find(parent->GetChild(i), name)) return found;
    return nullptr;
}
