/*
 * Moves a content rectangle behind a viewport by dragging, inertia and elastic return, and reports
 * the changes. Both bounds are measured in the viewport's space, and CalculateOffset turns them
 * into the correction that brings the content back to the view's edges. Drag events set the
 * position from the cursor while LateUpdate samples the velocity, which it then uses to glide
 * after release. LateUpdate ends by comparing with the last recorded state and raising the
 * value-changed event.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/frame/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {

float RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0) return 0;
    // Damps an overshoot so that it nears viewSize without reaching it. Pulling 100 past the edge
    // of a 200 view gives 100 * 0.55 / 200 = 0.275, then (1 - 1 / 1.275) * 200, about 43.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           math::Sign(overStretching);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below from meeting zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the target from either side. It then lands on the target with
    // no speed left, so there is no bounce.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
    }
    return output;
}

float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void ScrollRect::Awake() {
    RectTransform::Ensure(gameObject());
}

void ScrollRect::OnDisable() {
    // Cleared so that enabling the object again resumes neither a drag nor a glide.
    _dragging = false;
    _velocity = {};
}

Mask* ScrollRect::FirstMask() const {
    return GetComponentInChildren<Mask>();
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return RectTransform::Of(gameObject());
}

void ScrollRect::UpdateBounds(Bounds& view, Bounds& content) const {
    RectTransform* vp = viewport();
    RectTransform* c = _content.Get();
    const Rect vr = vp->rect();
    view = {vr.min(), vr.max()};
    if (!c) {
        // Equal bounds leave nothing to scroll or correct.
        content = view;
        return;
    }
    Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 mx{-mn.x, -mn.y};
    // Going through world space takes in the content's own scale and rotation; the result is the
    // upright box around its corners.
    for (const Vec3& w : c->GetWorldCorners()) {
        const Vec2 p = vp->gameObject()->InverseTransformPoint(w).xy();
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vec2 size = mx - mn;
    Vec2 centre = (mn + mx) / 2;
    const Vec2 pivot = c->pivot();
    const Vec2 excess = view.size() - size;
    // For a view from -100 to 100 and content from -100 to 0 with pivot x 0, the excess is 100 and
    // the centre moves from -50 to 0. The widened bounds match the view, so short content resting
    // at its pivot's side needs no correction.
    if (excess.x > 0) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = view.size().x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = view.size().y;
    }
    content = {centre - size / 2, centre + size / 2};
}

Vec2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& content, Vec2 delta) const {
    Vec2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    // The delta is a move not yet made, so a position can be tested before it is written. For a
    // view from 0 to 200 and content from -50 to 350, a delta of 80 gives 30 to 430 and a
    // correction of -30.
    Vec2 mn = content.min, mx = content.max;
    if (_horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        if (mn.x > view.min.x)
            offset.x = view.min.x - mn.x;
        else if (mx.x < view.max.x)
            offset.x = view.max.x - mx.x;
    }
    if (_vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        if (mx.y < view.max.y)
            offset.y = view.max.y - mx.y;
        else if (mn.y > view.min.y)
            offset.y = view.min.y - mn.y;
    }
    return offset;
}

float ScrollRect::horizontalNormalizedPosition() const {
    Bounds view, content;
    UpdateBounds(view, content);
    // Content that fits has no hidden length to divide by, so the answer is one end or the other.
    if (content.size().x <= view.size().x || math::Approximately(content.size().x, view.size().x))
        return view.min.x > content.min.x ? 1.0f : 0.0f;
    // Gives 0 when the left edges meet and 1 when the right ones do: a view from 0 to 200 over
    // content from -150 to 450 gives 150 / 400 = 0.375.
    return (view.min.x - content.min.x) / (content.size().x - view.size().x);
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds view, content;
    UpdateBounds(view, content);
    if (content.size().y <= view.size().y || math::Approximately(content.size().y, view.size().y))
        return view.min.y > content.min.y ? 1.0f : 0.0f;
    // Here 0 is the bottom of the content and 1 its top.
    return (view.min.y - content.min.y) / (content.size().y - view.size().y);
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = _content.Get();
    if (!c) return;
    // Pending layout may still change the content's size, so it runs before the bounds are
    // measured.
    LayoutRebuilder::RebuildDirty();
    Bounds view, content;
    UpdateBounds(view, content);
    const float hidden = At(content.size(), axis) - At(view.size(), axis);
    // With a view from 0 to 200, content 500 long and value 0.5, 300 is hidden and the content
    // must start at -150. The coordinate then moves by the difference from the present start.
    const float contentMin = At(view.min, axis) - value * hidden;
    Vec3 local = c->gameObject()->localPosition();
    float& coord = axis == 0 ? local.x : local.y;
    const float target = coord + contentMin - At(content.min, axis);
    // Tiny moves are ignored, so writing back the current value does not stop a glide.
    if (std::fabs(coord - target) > 0.01f) {
        coord = target;
        c->gameObject()->SetLocalPosition(local);
        At(_velocity, axis) = 0;
    }
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = _content.Get();
    const Vec2 current = c->anchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vec2& local) const {
    return ui::ScreenPointToLocalPointInRectangle(viewport(), e.position, e.pressEventCamera(), local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A press stops the glide even if no drag follows.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !_content) return;
    if (!LocalCursor(e, _pointerStart)) return;
    // Both start values are kept so that OnDrag works from the total cursor travel. Adding up
    // steps would apply the elastic damping to positions already damped.
    _contentStart = _content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || !isActiveAndEnabled() || !_content) return;
    Vec2 cursor;
    if (!LocalCursor(e, cursor)) return;
    Bounds view, content;
    UpdateBounds(view, content);
    Vec2 position = _contentStart + (cursor - _pointerStart);
    // The bounds describe the content where it is now, so the delta is taken from its present
    // position and not from the drag's start.
    const Vec2 offset = CalculateOffset(view, content, position - _content->anchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        // The offset has already brought the position back to the edge; this lets part of the pull
        // out again. In a 200 view, 100 too far gives an offset of -100 and ends about 43 past the
        // edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, because LateUpdate glides on from it.
    _dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = _content.Get();
    if (!c) return;
    // Unscaled time keeps scrolling alive while game time is slowed or paused.
    const float dt = Time::unscaledDeltaTime();
    Bounds view, content;
    UpdateBounds(view, content);
    const Vec2 offset = CalculateOffset(view, content, {});
    if (!_dragging && (offset != Vec2{} || _velocity != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(_velocity, axis);
                At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis),
                                                speed, _elasticity, dt);
                // Speeds under 1 unit per second are cut to 0, so that the motion ends instead of
                // creeping.
                if (std::fabs(speed) < 1) speed = 0;
                At(_velocity, axis) = speed;
            } else if (_inertia) {
                // The rate is the share of speed left after one second, which makes the decay
                // independent of frame length: 0.25 leaves half after 0.5 seconds.
                At(_velocity, axis) *= std::pow(_decelerationRate, dt);
                if (std::fabs(At(_velocity, axis)) < 1) At(_velocity, axis) = 0;
                At(position, axis) += At(_velocity, axis) * dt;
            } else {
                At(_velocity, axis) = 0;
            }
        }
        // The bounds were measured before this move, so the move is passed as the delta.
        if (_movementType == MovementType::Clamped)
            position += CalculateOffset(view, content, position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0) {
        // _prevPosition still holds the last pass's value, as it is refreshed further down. The
        // blend weight is dt * 10: a frame of 0.02 seconds takes 0.2 of the new speed, and one of
        // 0.1 or longer takes it whole.
        const Vec2 v = (c->anchoredPosition() - _prevPosition) / dt;
        _velocity = LerpUnclamped(_velocity, v, math::Clamp01(dt * 10));
    }
    // Measured again because the content may have moved above.
    UpdateBounds(view, content);
    if (!_hasPrev || !(view == _prevView) || !(content == _prevContent) ||
        c->anchoredPosition() != _prevPosition) {
        // The first pass has nothing to compare with, so it records the state without raising the
        // event.
        const bool notify = _hasPrev;
        _prevView = view;
        _prevContent = content;
        _prevPosition = c->anchoredPosition();
        _hasPrev = true;
        // Raised after the state is stored, so a move made by a listener shows up as a change on
        // the next pass.
        if (notify) _onValueChanged.Invoke(normalizedPosition());
    }
}

}  // namespace engine
