/*
 * Turns pointer events into control state, and state changes into listener calls. Button and
 * Toggle act on a click and Slider on a press or drag, each after asking IsInteractable. Toggle
 * and Slider funnel their public setters into a private Set, which drops non-changes, stores the
 * state, updates the visuals and only then notifies. A Toggle and its ToggleGroup call each other:
 * the toggle reports that it went on, and the group switches the others off through their own
 * SetIsOn.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Internal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {

// ---- Selectable

void Selectable::Awake() {
    ui::detail::EnsureSystems();
    RectTransform::Ensure(gameObject());
    // A graphic assigned before Awake is kept; only an empty target falls back to the Graphic on
    // this object.
    if (!_target) _target = GetComponent<Graphic>();
}

// Clears both flags so that a control disabled in the middle of a press does not come back still
// pressed or hovered when no up or exit event reached it.
void Selectable::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    ui::EventSystem::SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerUp(PointerEventData&) {
    // There is no IsInteractable check here, so a control that was locked during the press still
    // lets go of it.
    _pointerDown = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
}

// ---- Button

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    _onClick.Invoke();
}

// ---- Toggle

Toggle::~Toggle() {
    // Leaves the group, so its list keeps no entry for a destroyed toggle.
    if (ToggleGroup* g = _group.Get()) g->Unregister(this);
}

void Toggle::SetGraphic(SceneObject* g) {
    _graphic = g;
    // Brings the new graphic in line at once, since Set touches it only when the state changes.
    if (g) g->SetActive(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Unregister(this);
    _group = group;
    if (group) {
        group->Register(this);
        // A toggle that joins while on wins: the members that were already on go off and notify
        // their listeners.
        if (_isOn) group->TurnedOn(this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

// The state is stored before the group or any listener hears of it, so a nested call asking for
// the same state returns at the first check.
void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    ToggleGroup* g = _group.Get();
    // The last toggle on in a group that may not be all off stays on.
    if (!on && g && !g->allowSwitchOff() && isActiveAndEnabled()) {
        // With only A on, SetIsOn(false) on A finds no other and is refused; with A and B on, A
        // may go off. An inactive or disabled toggle skips this rule.
        bool anotherOn = false;
        for (Toggle* t : g->ActiveToggles()) anotherOn |= t != this;
        if (!anotherOn) return;
    }
    _isOn = on;
    if (SceneObject* graphic = _graphic.Get()) graphic->SetActive(on);
    // Turning the others off runs their listeners, which may destroy this toggle; the reference is
    // tested before its own event is used.
    Ref<Toggle> self(this);
    if (on && g) g->TurnedOn(this);
    if (notify && self) _onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

// Builds a new list on each call, so callers can loop over it while listeners register or
// unregister toggles. "Active" here means on; whether the object is active is not looked at.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : _toggles)
        if (Toggle* t = r.Get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    // Lifts the rule for the loop, as otherwise the last toggle still on would refuse to go off;
    // the earlier setting is put back afterwards.
    const bool allow = _allowSwitchOff;
    _allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->SetIsOn(false);
    _allowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle* t) {
    // A second registration of the same toggle is ignored, so it is listed once.
    for (const auto& r : _toggles)
        if (r.Get() == t) return;
    _toggles.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Also sweeps out entries whose toggle no longer exists.
    std::erase_if(_toggles, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

// The others go off through SetIsOn, so they notify even when the toggle that went on was set
// without notifying.
void ToggleGroup::TurnedOn(Toggle* on) {
    const bool allow = _allowSwitchOff;
    _allowSwitchOff = true;
    for (Toggle* t : ActiveToggles())
        if (t != on) t->SetIsOn(false);
    _allowSwitchOff = allow;
}

// ---- Slider

float Slider::Clamp(float v) const {
    // The bounds are put in order first, so a range with min above max still clamps.
    v = math::Clamp(v, std::min(_min, _max), std::max(_min, _max));
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetMinValue(float v) {
    _min = v;
    Set(_value, true);
    // Set redraws only when the value changes, but a new bound moves the handle even for an
    // unchanged value: 5 in 0..10 sits at 0.5, in 0..20 at 0.25.
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    _max = v;
    Set(_value, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // NaN or infinity becomes the minimum; NaN would otherwise differ from each stored value and
    // be kept.
    if (!std::isfinite(v)) v = _min;
    v = Clamp(v);
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (notify) _onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    // An empty range has no position to compute, so it reads as 0.
    if (_min == _max) return 0;
    return math::InverseLerp(_min, _max, _value);
}

void Slider::SetNormalizedValue(float v) {
    // With 0..10, 0.34 gives 3.4, which Set then rounds to 3 for whole numbers.
    SetValue(math::LerpUnclamped(_min, _max, math::Clamp01(v)));
}

void Slider::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical =
        _direction == SliderDirection::BottomToTop || _direction == SliderDirection::TopToBottom;
    const bool reversed =
        _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    const float n = normalizedValue();
    if (RectTransform* fill = _fill.Get()) {
        // The fill spans its parent in full across the axis, and one edge follows the value. At n
        // = 0.3 a left-to-right fill covers 0 to 0.3, a right-to-left one 0.7 to 1.
        Vec2 amin{0, 0}, amax{1, 1};
        float& lo = vertical ? amin.y : amin.x;
        float& hi = vertical ? amax.y : amax.x;
        if (reversed)
            lo = 1 - n;
        else
            hi = n;
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = _handle.Get()) {
        // Only the anchors along the slider's axis change; both take the same point, and the other
        // axis keeps its setup.
        Vec2 amin = handle->anchorMin(), amax = handle->anchorMax();
        const float at = reversed ? 1 - n : n;
        (vertical ? amin.y : amin.x) = at;
        (vertical ? amax.y : amax.x) = at;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    RectTransform* rt = RectTransform::Of(gameObject());
    Vec2 local;
    if (!rt || !ui::ScreenPointToLocalPointInRectangle(rt, e.position, e.pressEventCamera(), local)) return;
    const Rect r = rt->rect();
    const bool vertical =
        _direction == SliderDirection::BottomToTop || _direction == SliderDirection::TopToBottom;
    const bool reversed =
        _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    float t = vertical ? math::InverseLerp(r.yMin(), r.yMax(), local.y)
                       : math::InverseLerp(r.xMin(), r.xMax(), local.x);
    // Measured from the left or bottom edge, so reversed directions flip it: a quarter of the way
    // up a top-to-bottom slider gives 0.75.
    if (reversed) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call marks the press and selects the object; the value then jumps to the pointer
    // without waiting for a drag.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // Lets the drag start without the threshold distance, so the handle follows even small
    // movements.
    e.useDragThreshold = false;
}

}  // namespace engine
