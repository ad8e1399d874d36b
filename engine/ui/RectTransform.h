#pragma once
// The rectangle of a UI object, placed inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle; the pivot is a fraction of
// this rectangle. The object's local position stays the truth for where it is:
// the anchored position is the offset of the pivot from the anchor reference
// point. When a parent's rectangle changes, children keep their anchored
// positions (and stretched children their margins), as players expect.
#include <array>
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Canvas;

enum class RectAxis : int32_t { Horizontal = 0, Vertical = 1 };
enum class RectEdge : int32_t { Left, Right, Top, Bottom };

class RectTransform : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    // The RectTransform of an object, or none (a slot lookup, no search).
    static RectTransform* Of(const SceneObject* object) {
        return object ? static_cast<RectTransform*>(object->slot(ComponentSlot::RectTransform)) : nullptr;
    }
    // The one on the object, added when missing.
    static RectTransform* Ensure(SceneObject* object);

    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 v);

    // Lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in local space (relative to the pivot).
    Rect rect() const;
    // The same for a known parent rectangle (walks down a tree need not climb it).
    Rect RectIn(const Rect& parentRect) const;
    Vec2 size() const { return rect().size(); }
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;

    // Makes the size along `axis` equal `size` with the current anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors to one parent edge, `inset` from it, with the given size.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    RectTransform* parentRect() const { return gameObject() ? Of(gameObject()->parent()) : nullptr; }
    // The parent's rectangle; an empty one at the origin without a RectTransform parent.
    Rect ParentRect() const;
    // The canvas this rectangle is drawn by: the nearest Canvas up the tree.
    Canvas* canvas() const;

    // Whether the world point, projected onto this rectangle's plane, is inside it.
    bool ContainsWorldPoint(Vec3 world) const;

    size_t GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
    void SetSiblingIndex(size_t index) { gameObject()->SetSiblingIndex(index); }
    void SetAsLastSibling() { gameObject()->SetAsLastSibling(); }
    void SetAsFirstSibling() { gameObject()->SetAsFirstSibling(); }

    // Bumped whenever this rectangle's size, anchors or pivot change.
    uint64_t version() const { return _version; }

protected:
    void Awake() override;

private:
    Vec2 AnchorReference(const Rect& parent) const;
    template <class F>
    void Change(F&& change);
    void ParentChanged(const Rect& oldParent, const Rect& newParent);
    void ChildrenFollow(const Rect& oldRect, const Rect& newRect);
    void DimensionsChanged();

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    uint64_t _version = 0;
};

}  // namespace engine
