/*
 * Turns the sizes that components report into sizes and positions of rectangles. A change queues a
 * root rectangle in one shared state; RebuildDirty drains that queue and runs
 * ForceRebuildLayoutImmediate on each live root. A rebuild works one axis at a time: an input pass
 * goes bottom up and fills the totals, then a placement pass goes top down and reads them back.
 * The horizontal axis must be finished first, because the vertical inputs may depend on the widths
 * it set. Marking is ignored while a rebuild runs, so the rectangles it writes do not queue
 * themselves again.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/World.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Internal.h"

namespace engine {
namespace {

// Groups are plain pointers, so each group adds itself when constructed and must remove itself
// when destroyed. Dirty entries are Refs and are tested for null before use, as a rectangle may
// die while queued. The rebuilding field is a depth, not a flag, so a nested rebuild does not
// switch marking back on too early.
struct LayoutState {
    std::vector<LayoutGroup*> groups;
    std::vector<Ref<RectTransform>> dirty;
    int rebuilding = 0;
    uint64_t hierarchyVersion = 0;
};

// Built on first use, so it exists by the time the first group registers, whatever the order of
// static initialisation.
LayoutState& State() {
    static LayoutState state;
    return state;
}

// Axis 0 is horizontal and anything else vertical; which is 0 for minimum, 1 for preferred and
// anything else for flexible.
float Prop(const ILayoutElement& e, int axis, int which) {
    switch (which) {
        case 0:
            return axis == 0 ? e.minWidth() : e.minHeight();
        case 1:
            return axis == 0 ? e.preferredWidth() : e.preferredHeight();
        default:
            return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
    }
}

// A negative value means not set and is skipped before priorities are compared, so an element of
// high priority that leaves a size unset does not hide the ones below it. With 80 and 120 at
// priority 0 and -1 at priority 1 the result is 120; if priority 1 reports 50 instead, the result
// is 50. A null rectangle gives 0.
float LayoutProperty(const RectTransform* rect, int axis, int which) {
    if (!rect) return 0;
    const SceneObject* o = rect->gameObject();
    float best = 0;
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    for (size_t i = 0, n = o->componentCount(); i < n; ++i) {
        Component* c = o->GetComponentAt(i);
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e || !c->isActiveAndEnabled()) continue;
        const float v = Prop(*e, axis, which);
        if (v < 0) continue;
        const int32_t p = e->layoutPriority();
        if (p < bestPriority) continue;
        // A higher priority replaces the best value even when its own is smaller; size only
        // decides between equals.
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (v > best) {
            best = v;
        }
    }
    return best;
}

// Disabled elements count here too, so switching one off does not cut its children out of the
// input pass.
bool HasLayoutElement(const SceneObject* o) {
    for (size_t i = 0, n = o->componentCount(); i < n; ++i)
        if (dynamic_cast<ILayoutElement*>(o->GetComponentAt(i))) return true;
    return false;
}

// Children first, so groups see their children's sizes.
void CalculateInputs(SceneObject* o, int axis) {
    // An object without a layout element ends the descent. A group below such an object is not
    // reached from here and is laid out through its own queue entry.
    if (!o->activeInHierarchy() || !HasLayoutElement(o)) return;
    for (size_t i = 0; i < o->childCount(); ++i) CalculateInputs(o->GetChild(i), axis);
    for (size_t i = 0, n = o->componentCount(); i < n; ++i) {
        Component* c = o->GetComponentAt(i);
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e || !c->isActiveAndEnabled()) continue;
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// Parents first: an object sizes itself, then places its children.
void Control(SceneObject* o, int axis) {
    // Only objects with an enabled fitter or group are entered, so the descent ends at the first
    // object that has neither.
    if (!o->activeInHierarchy()) return;
    auto* fitter = o->GetComponent<ContentSizeFitter>();
    auto* group = o->GetComponent<LayoutGroup>();
    if (fitter && !fitter->isActiveAndEnabled()) fitter = nullptr;
    if (group && !group->isActiveAndEnabled()) group = nullptr;
    if (!fitter && !group) return;
    // The fitter goes first because the group reads the rectangle's size to place its children;
    // the other way round they would be placed in the old size.
    if (fitter) axis == 0 ? fitter->SetLayoutHorizontal() : fitter->SetLayoutVertical();
    if (group) axis == 0 ? group->SetLayoutHorizontal() : group->SetLayoutVertical();
    for (size_t i = 0; i < o->childCount(); ++i) Control(o->GetChild(i), axis);
}

// A component of `o` with one of `tags`; with `live`, only one active and enabled.
bool HasTagged(const SceneObject* o, uint8_t tags, bool live) {
    // The tags are set in the constructors of LayoutGroup and ContentSizeFitter, which lets this
    // walk do without casts.
    for (size_t i = 0, n = o->componentCount(); i < n; ++i) {
        const Component* c = o->GetComponentAt(i);
        if ((c->tags() & tags) && (!live || c->isActiveAndEnabled())) return true;
    }
    return false;
}

bool IsGroupOrFitter(const SceneObject* o) {
    return o && HasTagged(o, Component::kTagLayoutGroup | Component::kTagSizeFitter, true);
}

}  // namespace

// ---- LayoutUtility

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return LayoutProperty(rect, axis, 0);
}
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    // A minimum of 50 with a preferred size of 30 gives 50. The two values may come from different
    // components.
    return std::max(LayoutProperty(rect, axis, 0), LayoutProperty(rect, axis, 1));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return LayoutProperty(rect, axis, 2);
}

// ---- LayoutRebuilder

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect) return;
    auto& s = State();
    // Placing children changes their rectangles; queuing those changes would make each rebuild ask
    // for another.
    if (s.rebuilding) return;
    // The outermost group above decides the sizes below it.
    RectTransform* root = rect;
    // The walk climbs only while each parent holds a group, enabled or not. A disabled group does
    // not become the root but does not stop the climb either: with an enabled group above a
    // disabled one, the upper one is queued.
    for (SceneObject* p = rect->gameObject()->parent(); p && HasTagged(p, Component::kTagLayoutGroup, false);
         p = p->parent())
        if (HasTagged(p, Component::kTagLayoutGroup, true))
            if (RectTransform* r = RectTransform::Of(p)) root = r;
    // With no enabled group above and no enabled group or fitter on the object itself, there is
    // nothing to compute.
    if (root == rect && !IsGroupOrFitter(rect->gameObject())) return;
    // One entry per root is enough, so many setters called in a row cost one rebuild.
    for (const auto& d : s.dirty)
        if (d.Get() == root) return;
    s.dirty.emplace_back(root);
}

// Starts at the given rectangle and does not look for an outer group, unlike MarkLayoutForRebuild.
// It leaves the queue alone, so an entry for the same rectangle is still rebuilt later unless the
// caller drops it, as RebuildNow does.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    auto& s = State();
    ++s.rebuilding;
    SceneObject* o = rect->gameObject();
    CalculateInputs(o, 0);
    Control(o, 0);
    // Vertical inputs are gathered only now because they can read the new widths: a flexible grid
    // counts its rows from the width it has just been given.
    CalculateInputs(o, 1);
    Control(o, 1);
    --s.rebuilding;
}

// Finds groups whose children changed, then empties the queue in at most four passes. Anything
// still queued after the fourth waits for the next call.
void LayoutRebuilder::RebuildDirty() {
    auto& s = State();
    const uint64_t version = scene::HierarchyVersion();
    if (version != s.hierarchyVersion) {
        // Children came, went or changed activity: every group places its children again.
        s.hierarchyVersion = version;
        // ChildrenChanged stores the new signature as it answers, so the enabled test has to come
        // first; a disabled group keeps its old signature.
        for (LayoutGroup* g : s.groups)
            if (g->isActiveAndEnabled() && g->ChildrenChanged()) g->SetDirty();
    }
    // A rebuild can queue another layout (a fitter resized a rectangle); run until quiet, bounded.
    for (int pass = 0; pass < 4 && !s.dirty.empty(); ++pass) {
        // The queue is taken out before any layout runs, so entries added meanwhile land in a
        // fresh list and not in the one being walked. The clear puts the moved-from vector into a
        // known empty state.
        auto dirty = std::move(s.dirty);
        s.dirty.clear();
        // Outer layouts first, so inner ones see their final sizes.
        std::vector<std::pair<size_t, RectTransform*>> order;
        // Dead rectangles and inactive objects are dropped, not kept for later; a group or fitter
        // queues itself again in OnEnable.
        for (const auto& d : dirty)
            if (RectTransform* r = d.Get(); r && r->gameObject()->activeInHierarchy()) {
                size_t depth = 0;
                for (SceneObject* p = r->gameObject()->parent(); p; p = p->parent()) ++depth;
                order.emplace_back(depth, r);
            }
        // Stable, so roots of equal depth are rebuilt in the order they were queued.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [depth, r] : order) ForceRebuildLayoutImmediate(r);
    }
}

void LayoutRebuilder::RebuildNow(std::span<RectTransform* const> rects) {
    for (RectTransform* r : rects) ForceRebuildLayoutImmediate(r);
    // Queued entries that lie outside the given rectangles stay for the next RebuildDirty. Null
    // rectangles are allowed in the span: the rebuild returns early on them and the test here
    // skips them.
    std::erase_if(State().dirty, [rects](const Ref<RectTransform>& d) {
        const RectTransform* queued = d.Get();
        if (!queued) return true;
        for (RectTransform* r : rects)
            if (r && queued->gameObject()->IsChildOf(r->gameObject())) return true;
        return false;
    });
    Canvas::ForceUpdateCanvases();
}

// A changed rectangle matters in two ways: its own group or fitter has to work in the new size,
// and a parent group has to place it and its siblings again. Both marks often climb to the same
// root, which is queued once.
void ui::detail::RectDimensionsChanged(RectTransform* rect) {
    auto& s = State();
    if (s.rebuilding || !rect || !rect->gameObject()) return;
    SceneObject* o = rect->gameObject();
    if (IsGroupOrFitter(o)) LayoutRebuilder::MarkLayoutForRebuild(rect);
    if (SceneObject* p = o->parent(); p && IsGroupOrFitter(p))
        LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(p));
}

// ---- LayoutElement

void LayoutElement::Dirty() {
    // Without an object a setter just stores its value. The parent is marked because its layout
    // uses these sizes, the object itself because it may carry a group or fitter of its own.
    if (!gameObject()) return;
    if (SceneObject* p = gameObject()->parent()) LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(p));
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(gameObject()));
}
void LayoutElement::OnEnable() {
    Dirty();
}
void LayoutElement::OnDisable() {
    // LayoutProperty skips disabled elements, so the sizes reported for this object can change
    // here just as they do on enabling.
    Dirty();
}
void LayoutElement::SetIgnoreLayout(bool v) {
    _ignore = v;
    Dirty();
}
void LayoutElement::SetMinWidth(float v) {
    _minWidth = v;
    Dirty();
}
void LayoutElement::SetMinHeight(float v) {
    _minHeight = v;
    Dirty();
}
void LayoutElement::SetPreferredWidth(float v) {
    _preferredWidth = v;
    Dirty();
}
void LayoutElement::SetPreferredHeight(float v) {
    _preferredHeight = v;
    Dirty();
}
void LayoutElement::SetFlexibleWidth(float v) {
    _flexibleWidth = v;
    Dirty();
}
void LayoutElement::SetFlexibleHeight(float v) {
    _flexibleHeight = v;
    Dirty();
}
void LayoutElement::SetLayoutPriority(int32_t p) {
    _priority = p;
    Dirty();
}

// ---- LayoutGroup

LayoutGroup::LayoutGroup() {
    // The tag is what HasTagged looks for. Registration happens on construction, not on enabling,
    // so the list also holds disabled groups and RebuildDirty has to test for them.
    AddTag(kTagLayoutGroup);
    ui::detail::EnsureSystems();
    State().groups.push_back(this);
}

LayoutGroup::~LayoutGroup() {
    // The shared list holds a plain pointer to this group; leaving it there would have
    // RebuildDirty call into a destroyed object.
    auto& g = State().groups;
    g.erase(std::remove(g.begin(), g.end(), this), g.end());
}

RectTransform* LayoutGroup::rectTransform() const {
    return RectTransform::Ensure(gameObject());
}

void LayoutGroup::SetDirty() {
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}
void LayoutGroup::OnEnable() {
    SetDirty();
}
void LayoutGroup::OnDisable() {
    // Only the parent is marked: a disabled group places nothing, so its children stay where they
    // are, but the layout above must stop counting its totals.
    if (SceneObject* p = gameObject()->parent()) LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(p));
}
void LayoutGroup::OnTransformChildrenChanged() {
    SetDirty();
}

void LayoutGroup::SetPadding(RectOffset p) {
    _padding = p;
    SetDirty();
}
void LayoutGroup::SetChildAlignment(TextAnchor a) {
    _alignment = a;
    SetDirty();
}

// Mixes each child's address and its own active flag into one number, in child order, so
// reordering counts as a change as well. The unsigned products wrap by design of such a hash.
// activeSelf is used, so switching an ancestor on or off does not alter the value.
uint64_t LayoutGroup::ChildSignature() const {
    uint64_t h = 1469598103934665603ull;
    const SceneObject* o = gameObject();
    for (size_t i = 0; i < o->childCount(); ++i) {
        const SceneObject* c = o->GetChild(i);
        h = (h ^ reinterpret_cast<uintptr_t>(c)) * 1099511628211ull;
        h = (h ^ (c->activeSelf() ? 1u : 2u)) * 1099511628211ull;
    }
    return h;
}

// Answers true once per change: the new signature is stored at once, so a second call returns
// false until the children change again.
bool LayoutGroup::ChildrenChanged() {
    const uint64_t now = ChildSignature();
    if (now == _signature) return false;
    _signature = now;
    return true;
}

void LayoutGroup::CollectChildren() {
    // Taken over all children, including those skipped below, so that a skipped child becoming
    // active is noticed. Storing it here also keeps RebuildDirty from queuing a group that has
    // just seen its current children.
    _signature = ChildSignature();
    _children.clear();
    SceneObject* o = gameObject();
    for (size_t i = 0; i < o->childCount(); ++i) {
        SceneObject* c = o->GetChild(i);
        if (!c->activeInHierarchy()) continue;
        RectTransform* r = RectTransform::Of(c);
        if (!r) continue;
        bool ignore = false;
        // An object can carry several layout elements; one enabled element that ignores layout is
        // enough to leave the child out.
        for (LayoutElement* e : c->GetComponents<LayoutElement>())
            if (e->isActiveAndEnabled() && e->ignoreLayout()) ignore = true;
        if (!ignore) _children.push_back(r);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The child list is gathered only in the horizontal pass, and the vertical pass reuses it.
    // Running the vertical inputs alone would work on an old list.
    CollectChildren();
    CalculateAxis(0);
}

void LayoutGroup::CalculateLayoutInputVertical() {
    CalculateAxis(1);
}

// The minimum and preferred totals include the padding. They serve twice: as the sizes this group
// reports to the layout above, and as the sums its own placement pass divides up.
void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

// Relies on the anchor values running in rows of three. Value 5 gives 5 % 3 = 2, so 1.0 across
// (right), and 5 / 3 = 1, so 0.5 down (middle); the integer division is intended.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(_alignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Distance from the left or top edge to the content. With a width of 200, padding of 10 on each
// side, content of 100 and centre alignment, the surplus is 80 and the start is 10 + 40 = 50.
// Content that is too large gives a negative surplus, so centred content runs over on both sides.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? _padding.horizontal() : _padding.vertical());
    const Vec2 size = rectTransform()->size();
    const float available = axis == 0 ? size.x : size.y;
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // With both anchors on the parent's top left corner, sizeDelta is the size itself. It is
    // written before the position, which is computed from it.
    child->SetAnchors({0, 1}, {0, 1});
    Vec2 sd = child->sizeDelta();
    (axis == 0 ? sd.x : sd.y) = size;
    child->SetSizeDelta(sd);
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    child->SetAnchors({0, 1}, {0, 1});
    const Vec2 sd = child->sizeDelta();
    const Vec2 pivot = child->pivot();
    Vec2 ap = child->anchoredPosition();
    // The position given is that of the near edge, counted right or down from the top left corner,
    // while the anchored position is that of the pivot with y pointing up. For pos 10, height 40
    // and pivot 0.5, y becomes -10 - 20 = -30.
    if (axis == 0)
        ap.x = pos + sd.x * pivot.x;
    else
        ap.y = -pos - sd.y * (1 - pivot.y);
    child->SetAnchoredPosition(ap);
}

// ---- Horizontal / vertical

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    _spacing = s;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
    _forceExpand[0] = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
    _forceExpand[1] = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
    _control[0] = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
    _control[1] = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool v) {
    _reverse = v;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    // A child whose size the group does not control counts with its present size as both minimum
    // and preferred.
    if (!_control[axis]) {
        const Vec2 sd = child->sizeDelta();
        min = axis == 0 ? sd.x : sd.y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: they get a larger cell but keep their size, and are
    // aligned inside that cell.
    if (_forceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateAxis(int axis) {
    const RectOffset pad = padding();
    const float combinedPadding = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True on the cross axis: the width of a vertical group or the height of a horizontal one.
    // There the largest child counts; along the main axis the children add up.
    const bool alongOther = _vertical ^ (axis == 1);
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        if (alongOther) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after every child, one too many. Children of 50 and 30 with spacing 10
    // and total padding 20 give 20 + 60 + 40 - 10 = 110. With no children no gap was added, and
    // the total is the padding alone.
    if (!alongOther && !children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(int axis) {
    const Vec2 rectSize = rectTransform()->size();
    const float size = axis == 0 ? rectSize.x : rectSize.y;
    const RectOffset pad = padding();
    const float innerSize = size - static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOther = _vertical ^ (axis == 1);
    // A copy, because reversing the group's own list would upset the vertical pass, which uses it
    // again.
    std::vector<RectTransform*> children = rectChildren();
    if (_reverse) std::reverse(children.begin(), children.end());

    if (alongOther) {
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            // A flexible child fills the inner size, others stop at their preferred size. For an
            // inner size of 100, minimum 20 and preferred 60, the result is 60 without flexibility
            // and 100 with it. A minimum above the inner size wins and the child sticks out.
            const float required = math::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            const float start = StartOffset(axis, required);
            if (_control[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const Vec2 sd = child->sizeDelta();
                const float offsetInCell = (required - (axis == 0 ? sd.x : sd.y)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? pad.left : pad.top);
    float flexibleMultiplier = 0;
    const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalMin = axis == 0 ? minWidth() : minHeight();
    const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With no flexible child, the block moves as a whole by the alignment. StartOffset adds
        // the padding itself, so it is taken out of the total first.
        if (totalFlexible == 0)
            pos = StartOffset(
                axis, totalPreferred - static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical()));
        else if (totalFlexible > 0)
            flexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    // When the room lies between the totals, every child moves the same fraction from minimum to
    // preferred. Totals of 100 and 200 in a size of 150 give 0.5, so a child with 20 and 60 gets
    // 40. Below the total minimum the fraction stays 0 and the children overflow. The test avoids
    // dividing by zero.
    if (totalMin != totalPreferred)
        minMaxLerp = math::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        float childSize = math::LerpUnclamped(min, preferred, minMaxLerp);
        childSize += flexible * flexibleMultiplier;
        if (_control[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const Vec2 sd = child->sizeDelta();
            const float offsetInCell = (childSize - (axis == 0 ? sd.x : sd.y)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child smaller than
        // its cell leaves the rest of it empty.
        pos += childSize + _spacing;
    }
}

// ---- Grid

void GridLayoutGroup::SetCellSize(Vec2 s) {
    _cellSize = s;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vec2 s) {
    _spacing = s;
    SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
    _corner = c;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
    _axis = a;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    _constraint = c;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int32_t n) {
    // Kept at 1 or more because the grid divides by it.
    _constraintCount = std::max(1, n);
    SetDirty();
}

void GridLayoutGroup::CalculateAxis(int axis) {
    const RectOffset pad = padding();
    const int count = static_cast<int>(rectChildren().size());
    if (axis == 0) {
        int minColumns = 0, preferredColumns = 0;
        if (_constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = _constraintCount;
        } else if (_constraint == Constraint::FixedRowCount) {
            // Rounds up: 7 children in 3 rows need 3 columns. The small subtraction keeps a
            // rounding error just above a whole number from adding a column.
            minColumns = preferredColumns =
                static_cast<int>(std::ceil(count / static_cast<float>(_constraintCount) - 0.001f));
        } else {
            // Unconstrained, the grid can shrink to one column and prefers a roughly square shape:
            // 10 children ask for 4 columns.
            minColumns = 1;
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        const float h = static_cast<float>(pad.horizontal());
        // Columns have one gap fewer than cells, hence the spacing taken off: 3 columns of 100
        // with spacing 10 take 330 - 10 = 320. A flexible size of -1 counts as not set in
        // LayoutProperty.
        SetTotals(0, h + (_cellSize.x + _spacing.x) * minColumns - _spacing.x,
                  h + (_cellSize.x + _spacing.x) * preferredColumns - _spacing.x, -1);
        return;
    }
    int minRows = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(_constraintCount) - 0.001f));
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        // This is the width set in the horizontal placement, which must already have run. One
        // extra spacing is added because the last cell needs no gap: 320 wide with cells of 100
        // and spacing 10 gives 330 / 110 = 3 columns.
        const float width = rectTransform()->size().x;
        const int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - pad.horizontal() + _spacing.x + 0.001f) /
                                                    (_cellSize.x + _spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    const float space =
        static_cast<float>(pad.vertical()) + (_cellSize.y + _spacing.y) * minRows - _spacing.y;
    SetTotals(1, space, space, -1);
}

void GridLayoutGroup::SetCells(int axis) {
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    // Both axes are placed in the vertical pass, as sizes are final then.
    if (axis == 0) {
        for (RectTransform* c : children) {
            c->SetAnchors({0, 1}, {0, 1});
            c->SetSizeDelta(_cellSize);
        }
        return;
    }
    const RectOffset pad = padding();
    const Vec2 size = rectTransform()->size();
    int cellCountX = 1, cellCountY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellCountX = _constraintCount;
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (_constraint == Constraint::FixedRowCount) {
        cellCountY = _constraintCount;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // If a cell plus its gap takes no room, any number fits; the largest int stands for that
        // and avoids the division. The clamps below bring it down to the number of children.
        cellCountX =
            _cellSize.x + _spacing.x <= 0
                ? std::numeric_limits<int>::max()
                : std::max(1, static_cast<int>(std::floor((size.x - pad.horizontal() + _spacing.x + 0.001f) /
                                                          (_cellSize.x + _spacing.x))));
        cellCountY =
            _cellSize.y + _spacing.y <= 0
                ? std::numeric_limits<int>::max()
                : std::max(1, static_cast<int>(std::floor((size.y - pad.vertical() + _spacing.y + 0.001f) /
                                                          (_cellSize.y + _spacing.y))));
    }
    // Follows the order of the Corner values: an odd value starts at the right, and 2 or more
    // starts at the bottom.
    const int cornerX = static_cast<int>(_corner) % 2;
    const int cornerY = static_cast<int>(_corner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (_axis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the cells really used, so that alignment moves the filled block and not the room
        // available. Five children filling rows in a 4 by 3 space use 4 by 2. The inner max keeps
        // the upper bound at 1 when there are no children, since std::clamp needs bounds in order.
        actualX = std::clamp(cellCountX, 1, std::max(1, count));
        actualY = std::clamp(
            cellCountY, 1,
            std::max(1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis)))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, count));
        actualX = std::clamp(
            cellCountX, 1,
            std::max(1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis)))));
    }
    const Vec2 required{actualX * _cellSize.x + (actualX - 1) * _spacing.x,
                        actualY * _cellSize.y + (actualY - 1) * _spacing.y};
    const Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (_axis == Axis::Horizontal) {
            // With 4 cells per row, child 5 lands in column 1 of row 1, counting from 0.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors inside the used cells: of 4 columns, column 1 becomes 2 when starting from the
        // right.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (_cellSize.x + _spacing.x) * px,
                          _cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (_cellSize.y + _spacing.y) * py,
                          _cellSize.y);
    }
}

// ---- ContentSizeFitter

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Ensure(gameObject()));
}

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    _fit[0] = m;
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Ensure(gameObject()));
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
    _fit[1] = m;
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Ensure(gameObject()));
}

// Reads the sizes reported by the components on this same object, such as its group's totals, so
// the input pass for the axis must have run. If nothing reports a size, LayoutProperty gives 0 and
// the rectangle shrinks to 0 on that axis.
void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt || _fit[axis] == FitMode::Unconstrained) return;
    const float size = _fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                      : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

}  // namespace engine
