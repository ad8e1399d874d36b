/*
 * Computes UI rectangles on demand from anchors, pivot and size delta, and keeps the object's
 * local position in step when these fields change. Reads climb the parent chain through rect and
 * ParentRect, shortened by a one-entry cache that the rectangles share. Writes of anchors, pivot
 * or size delta go through Change, which holds the anchored position fixed and pushes a changed
 * rectangle down to the children. A global change counter tells the cache when it is stale, so new
 * code that alters a rectangle must bump it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Internal.h"

namespace engine {

namespace {
// A rectangle depends on its own fields and those of every rectangle up its tree, so a
// write of an anchored position would climb to the root. Writes come in runs under one
// parent (a tween pass moves a row of items), so the last parent's rectangle is kept, good
// while no rectangle changed and no object moved in the tree.
struct ParentRectCache {
    const RectTransform* parent = nullptr;
    uint64_t changes = 0;
    uint64_t hierarchy = 0;
    Rect rect;
};
ParentRectCache& Cache() {
    static ParentRectCache cache;
    return cache;
}
uint64_t& RectChanges() {
    // Starts above the cache's initial 0, so an unfilled cache cannot match.
    static uint64_t changes = 1;
    return changes;
}
}  // namespace

RectTransform::RectTransform() = default;

RectTransform::~RectTransform() {
    ++RectChanges();  // a new rectangle may come at this one's address
    // Awake lets the first RectTransform keep the slot, so a second one on the object must not
    // clear it when it goes.
    if (gameObject() && gameObject()->slot(ComponentSlot::RectTransform) == this)
        gameObject()->SetSlot(ComponentSlot::RectTransform, nullptr);
}

RectTransform* RectTransform::Ensure(SceneObject* object) {
    if (!object) return nullptr;
    if (RectTransform* r = Of(object)) return r;
    return object->AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    if (!gameObject()->slot(ComponentSlot::RectTransform)) {
        gameObject()->SetSlot(ComponentSlot::RectTransform, this);
        ++RectChanges();  // the rectangles below it now lie inside it
    }
}

Rect RectTransform::ParentRect() const {
    const RectTransform* p = parentRect();
    // Against a zero rectangle the anchors have no effect: the size is the size delta, and the
    // anchored position equals the local one.
    if (!p) return Rect{};
    ParentRectCache& cache = Cache();
    const uint64_t hierarchy = scene::HierarchyVersion();
    if (cache.parent != p || cache.changes != RectChanges() || cache.hierarchy != hierarchy) {
        // rect() calls ParentRect on the parent, which may refill this same cache for the level
        // above. The key is therefore written after the call; written before, it could end up
        // naming the wrong parent for this rectangle.
        cache.rect = p->rect();
        cache.parent = p;
        cache.changes = RectChanges();
        cache.hierarchy = hierarchy;
    }
    return cache.rect;
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    // The pivot picks the point between the two anchors. In a parent spanning -150 to 150, anchors
    // 0 and 1 with pivot 0.25 give a = 0.25 and a reference of -75.
    const Vec2 a = _anchorMin + Scale(_anchorMax - _anchorMin, _pivot);
    return parent.position() + Scale(parent.size(), a);
}

Rect RectTransform::RectIn(const Rect& parent) const {
    // The size delta adds to the span between the anchors: in a parent 300 wide, anchors 0 and 1
    // with a delta of -20 give 280, and pivot 0.5 puts xMin at -140.
    const Vec2 size = Scale(parent.size(), _anchorMax - _anchorMin) + _sizeDelta;
    return Rect(-Scale(_pivot, size), size);
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

Vec2 RectTransform::anchoredPosition() const {
    return gameObject()->localPosition().xy() - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    const Vec3 local = gameObject()->localPosition();
    const Vec2 p = AnchorReference(ParentRect()) + v;
    gameObject()->SetLocalPosition({p.x, p.y, local.z});
}

Vec3 RectTransform::anchoredPosition3D() const {
    return Vec3(anchoredPosition(), gameObject()->localPosition().z);
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    const Vec2 p = AnchorReference(ParentRect()) + v.xy();
    gameObject()->SetLocalPosition({p.x, p.y, v.z});
}

template <class F>
void RectTransform::Change(F&& change) {
    // The local position is what is stored, so the anchored position has to be read before the
    // fields change and written back against the new reference. In a parent spanning -100 to 100,
    // moving both anchors from 0.5 to 0 shifts the reference from 0 to -100, and local x drops by
    // 100.
    const Rect parent = ParentRect();
    const Vec2 anchored = gameObject()->localPosition().xy() - AnchorReference(parent);
    const Rect before = RectIn(parent);
    change();
    ++_version;
    // Bumped before the children and callbacks run, so that their reads do not get the old
    // rectangle from the cache.
    ++RectChanges();
    const Vec3 local = gameObject()->localPosition();
    const Vec2 p = AnchorReference(parent) + anchored;
    gameObject()->SetLocalPosition({p.x, p.y, local.z});
    const Rect after = RectIn(parent);
    // A pivot change counts too: at size 100, going from 0.5 to 0 moves xMin from -50 to 0, and
    // the children must move with it.
    if (!(after == before)) ChildrenFollow(before, after);
    DimensionsChanged();
}

void RectTransform::ChildrenFollow(const Rect& oldRect, const Rect& newRect) {
    SceneObject* o = gameObject();
    // A child without a RectTransform ends the walk on its branch.
    for (size_t i = 0, n = o->childCount(); i < n; ++i)
        if (RectTransform* c = Of(o->GetChild(i))) c->ParentChanged(oldRect, newRect);
}

void RectTransform::ParentChanged(const Rect& oldParent, const Rect& newParent) {
    const Vec3 local = gameObject()->localPosition();
    // The old parent rectangle is passed in because it can no longer be computed. When a parent
    // with a centred pivot grows from 200 to 300 wide, a child anchored to its right edge sees the
    // reference go from 100 to 150 and moves 50 to the right.
    const Vec2 anchored = local.xy() - AnchorReference(oldParent);
    const Vec2 p = AnchorReference(newParent) + anchored;
    gameObject()->SetLocalPosition({p.x, p.y, local.z});
    const Rect before = RectIn(oldParent);
    const Rect after = RectIn(newParent);
    // With equal anchors the size does not depend on the parent, so the walk stops here once the
    // object has moved. Otherwise the descendants settle before this object's own notification.
    if (!(after == before)) {
        ++_version;
        ++RectChanges();
        ChildrenFollow(before, after);
        DimensionsChanged();
    }
}

void RectTransform::DimensionsChanged() {
    ui::detail::RectDimensionsChanged(this);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == _anchorMin) return;
    Change([&] { _anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == _anchorMax) return;
    Change([&] { _anchorMax = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    Change([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}
void RectTransform::SetPivot(Vec2 v) {
    if (v == _pivot) return;
    Change([&] { _pivot = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == _sizeDelta) return;
    Change([&] { _sizeDelta = v; });
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - Scale(_sizeDelta, _pivot);
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Scale(_sizeDelta, Vec2::one() - _pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    const Vec2 ap = anchoredPosition();
    // Moving the lower-left corner takes the offset from the size and shifts the pivot by its
    // share, which holds offsetMax still. With pivot 0.5, delta 100 and position 50, raising
    // offsetMin from 0 to 10 gives delta 90 and position 55, and offsetMax stays 100.
    SetSizeDelta(_sizeDelta - offset);
    SetAnchoredPosition(ap + Scale(offset, Vec2::one() - _pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    const Vec2 ap = anchoredPosition();
    SetSizeDelta(_sizeDelta + offset);
    SetAnchoredPosition(ap + Scale(offset, _pivot));
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0},
            Vec3{r.xMax(), r.yMin(), 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = gameObject()->TransformPoint(c);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRect();
    Vec2 d = _sizeDelta;
    const float parentSize = i == 0 ? parent.width : parent.height;
    // Solves RectIn for the delta: for size 250 in a parent 400 wide with anchors 0.5 apart, it is
    // 250 - 200 = 50.
    const float span = i == 0 ? _anchorMax.x - _anchorMin.x : _anchorMax.y - _anchorMin.y;
    (i == 0 ? d.x : d.y) = size - parentSize * span;
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const bool vertical = edge == RectEdge::Top || edge == RectEdge::Bottom;
    const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vec2 amin = _anchorMin, amax = _anchorMax, sd = _sizeDelta;
    (vertical ? amin.y : amin.x) = anchor;
    (vertical ? amax.y : amax.x) = anchor;
    (vertical ? sd.y : sd.x) = size;
    // Both anchors land on the edge, so the size delta is the full size. These setters preserve
    // the old anchored position, so the new one is written after them.
    SetAnchors(amin, amax);
    SetSizeDelta(sd);
    Vec2 ap = anchoredPosition();
    // Puts the near side at the inset: inset 10, size 100 and pivot 0.5 give 60 from the left edge
    // and -60 from the right.
    const float p = vertical ? _pivot.y : _pivot.x;
    (vertical ? ap.y : ap.x) = fromEnd ? -inset - size * (1 - p) : inset + size * p;
    SetAnchoredPosition(ap);
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool RectTransform::ContainsWorldPoint(Vec3 world) const {
    // Testing in local space takes in the object's rotation and scale; points on the edges count
    // as inside.
    const Vec3 local = gameObject()->InverseTransformPoint(world);
    const Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
