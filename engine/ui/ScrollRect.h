#pragma once
// A scroll view: the content moves inside the viewport by drags, with inertia
// and, when elastic, springs back inside its bounds.
#include "engine/base/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Mask;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType : int32_t { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The first mask on this object or below it (what clips the content), or none.
    Mask* FirstMask() const;
    // The visible window; this object's own rectangle when not set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool v) { _horizontal = v; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType t) { _movementType = t; }
    // Seconds the elastic spring takes to bring the content back.
    float elasticity() const { return _elasticity; }
    void SetElasticity(float e) { _elasticity = e; }
    bool inertia() const { return _inertia; }
    void SetInertia(bool v) { _inertia = v; }
    // Fraction of the velocity kept after one second.
    float decelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r) { _decelerationRate = r; }

    Vec2 velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool isDragging() const { return _dragging; }

    // 0 at the left / bottom end of the content, 1 at the right / top end.
    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    // Called with the normalized position whenever the content or view moved.
    UIEvent<Vec2>& onValueChanged() { return _onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds(Bounds& view, Bounds& content) const;
    Vec2 CalculateOffset(const Bounds& view, const Bounds& content, Vec2 delta) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentAnchoredPosition(Vec2 position);
    bool LocalCursor(const PointerEventData& e, Vec2& local) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    Vec2 _velocity;
    bool _dragging = false;
    Vec2 _pointerStart;
    Vec2 _contentStart;
    Vec2 _prevPosition;
    Bounds _prevView, _prevContent;
    bool _hasPrev = false;
    UIEvent<Vec2> _onValueChanged;
};

}  // namespace engine
