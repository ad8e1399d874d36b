#pragma once
// Automatic layout: groups place their children, fitters size an object to its
// content, elements state the sizes they want. Layouts recompute when marked
// dirty (text, sizes, children or activity changed) at the next frame step or
// at once with LayoutRebuilder::ForceRebuildLayoutImmediate.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t horizontal() const { return left + right; }
    int32_t vertical() const { return top + bottom; }
};

// Overrides the sizes other components report (higher priority), or leaves the
// object out of its parent's layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout() const { return _ignore; }
    void SetIgnoreLayout(bool v);
    void SetMinWidth(float v);
    void SetMinHeight(float v);
    void SetPreferredWidth(float v);
    void SetPreferredHeight(float v);
    void SetFlexibleWidth(float v);
    void SetFlexibleHeight(float v);
    void SetLayoutPriority(int32_t p);

    float minWidth() const override { return _minWidth; }
    float preferredWidth() const override { return _preferredWidth; }
    float flexibleWidth() const override { return _flexibleWidth; }
    float minHeight() const override { return _minHeight; }
    float preferredHeight() const override { return _preferredHeight; }
    float flexibleHeight() const override { return _flexibleHeight; }
    int32_t layoutPriority() const override { return _priority; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Dirty();
    bool _ignore = false;
    float _minWidth = -1, _minHeight = -1, _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    int32_t _priority = 1;
};

class LayoutGroup : public Component, public ILayoutElement {
public:
    LayoutGroup();
    ~LayoutGroup() override;

    RectOffset padding() const { return _padding; }
    void SetPadding(RectOffset p);
    TextAnchor childAlignment() const { return _alignment; }
    void SetChildAlignment(TextAnchor a);

    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    // Marks this group's layout for the next rebuild.
    void SetDirty();
    // Whether its children or their activity changed since it last placed them.
    bool ChildrenChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChildrenChanged() override;

    // Active children with a RectTransform that take part in the layout.
    const std::vector<RectTransform*>& rectChildren() const { return _children; }
    void CollectChildren();
    virtual void CalculateAxis(int axis) = 0;
    void SetTotals(int axis, float min, float preferred, float flexible);
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    RectTransform* rectTransform() const;

private:
    RectOffset _padding;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _totalMin[2]{0, 0};
    float _totalPreferred[2]{0, 0};
    float _totalFlexible[2]{0, 0};
    uint64_t ChildSignature() const;
    std::vector<RectTransform*> _children;
    uint64_t _signature = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float s);
    bool childForceExpandWidth() const { return _forceExpand[0]; }
    bool childForceExpandHeight() const { return _forceExpand[1]; }
    void SetChildForceExpandWidth(bool v);
    void SetChildForceExpandHeight(bool v);
    bool childControlWidth() const { return _control[0]; }
    bool childControlHeight() const { return _control[1]; }
    void SetChildControlWidth(bool v);
    void SetChildControlHeight(bool v);
    bool reverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool v);

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
    void CalculateAxis(int axis) override;
    void SetAlongAxis(int axis);

private:
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    bool _vertical;
    float _spacing = 0;
    bool _forceExpand[2]{true, true};
    bool _control[2]{true, true};
    bool _reverse = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    void SetLayoutHorizontal() override { SetAlongAxis(0); }
    void SetLayoutVertical() override { SetAlongAxis(1); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    void SetLayoutHorizontal() override { SetAlongAxis(0); }
    void SetLayoutVertical() override { SetAlongAxis(1); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner : int32_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis : int32_t { Horizontal, Vertical };
    enum class Constraint : int32_t { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return _cellSize; }
    void SetCellSize(Vec2 s);
    Vec2 spacing() const { return _spacing; }
    void SetSpacing(Vec2 s);
    Corner startCorner() const { return _corner; }
    void SetStartCorner(Corner c);
    Axis startAxis() const { return _axis; }
    void SetStartAxis(Axis a);
    Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint c);
    // At least 1.
    int32_t constraintCount() const { return _constraintCount; }
    void SetConstraintCount(int32_t n);

    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }

protected:
    void CalculateAxis(int axis) override;

private:
    void SetCells(int axis);
    Vec2 _cellSize{100, 100};
    Vec2 _spacing;
    Corner _corner = Corner::UpperLeft;
    Axis _axis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int32_t _constraintCount = 2;
};

// Sizes its own rectangle to the minimum or preferred size of its content.
class ContentSizeFitter : public Component {
public:
    ContentSizeFitter() { AddTag(kTagSizeFitter); }
    enum class FitMode : int32_t { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit() const { return _fit[0]; }
    FitMode verticalFit() const { return _fit[1]; }
    void SetHorizontalFit(FitMode m);
    void SetVerticalFit(FitMode m);

    void SetLayoutHorizontal() { Fit(0); }
    void SetLayoutVertical() { Fit(1); }

protected:
    void OnEnable() override;

private:
    void Fit(int axis);
    FitMode _fit[2]{FitMode::Unconstrained, FitMode::Unconstrained};
};

namespace LayoutUtility {
// The largest value reported by the object's enabled layout elements of the
// highest priority (0 when none reports one).
float GetMinSize(const RectTransform* rect, int axis);
// Never below the minimum size.
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Queues the layout that `rect` belongs to (its outermost enclosing group).
void MarkLayoutForRebuild(RectTransform* rect);
// Recomputes the layout of `rect`'s subtree now, horizontally then vertically.
void ForceRebuildLayoutImmediate(RectTransform* rect);
// Rebuilds every queued layout (the ui system does this twice a frame).
void RebuildDirty();
// Rebuilds the layouts of `rects` now, in the order given, drops what they rebuilt from
// the queue, then settles every canvas: sizes and positions are final when it returns.
void RebuildNow(std::span<RectTransform* const> rects);
}  // namespace LayoutRebuilder

}  // namespace engine
