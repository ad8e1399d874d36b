/*
 * Declares the pressable controls on a shared base that keeps the pressed and hovered flags and
 * decides whether input counts. Button adds a click event, Toggle an on/off state that a
 * ToggleGroup can make exclusive, and Slider a number in a range shown through the anchors of a
 * fill and a handle. Links to other objects are held as Ref and read through Get(), which can give
 * null, so users check before use.
 */
#pragma once
// Controls the player presses: buttons, toggles and sliders.
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable() const { return _interactable; }
    // Changes only this control's own flag; a press already under way stays recorded until pointer
    // up or disable.
    void SetInteractable(bool v) { _interactable = v; }
    // Interactable, active, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    // The graphic that shows the control's state (tinting is not drawn headless).
    Graphic* targetGraphic() const { return _target.Get(); }
    void SetTargetGraphic(Graphic* g) { _target = g; }

    // Set only by a press that arrived while the control was interactable, whereas the inside flag
    // follows the pointer even on a locked control.
    bool isPointerDown() const { return _pointerDown; }
    bool isPointerInside() const { return _pointerInside; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void Awake() override;
    // A derived class that overrides Awake or OnDisable needs to call these, or it loses the setup
    // and the flag reset.
    void OnDisable() override;

private:
    bool _interactable = true;
    bool _pointerDown = false;
    bool _pointerInside = false;
    Ref<Graphic> _target;
};

// Whether the button is interactable is tested when the click arrives, not when the press began.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<>& onClick() { return _onClick; }
    void OnPointerClick(PointerEventData& e) override;

private:
    UIEvent<> _onClick;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;
    bool isOn() const { return _isOn; }
    // Notifies onValueChanged when the state changes; in a group, turning one
    // on turns the others off.
    void SetIsOn(bool on);
    // Silences only this toggle's event; group members turned off as a result still notify.
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return _group.Get(); }
    // Null takes the toggle out of its group without changing its state.
    void SetGroup(ToggleGroup* group);
    // Shown while on.
    SceneObject* graphic() const { return _graphic.Get(); }
    void SetGraphic(SceneObject* g);

    UIEvent<bool>& onValueChanged() { return _onValueChanged; }
    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(bool on, bool notify);
    // Toggles start on, so one added to a group turns the others off unless it is switched off
    // first.
    bool _isOn = true;
    Ref<ToggleGroup> _group;
    Ref<SceneObject> _graphic;
    UIEvent<bool> _onValueChanged;
};

// Keeps at most one member on as toggles go on and, unless switching off is allowed, keeps an
// active toggle from turning off the last one.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff() const { return _allowSwitchOff; }
    // Sets the rule for later changes only; a group with nothing on stays that way.
    void SetAllowSwitchOff(bool v) { _allowSwitchOff = v; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Works even when switching off is not allowed, and each toggle that goes off notifies its
    // listeners.
    void SetAllTogglesOff();

private:
    // Membership changes only through Toggle, which keeps its own group reference and this list in
    // step.
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void TurnedOn(Toggle* t);
    // Entries can go empty when a toggle is destroyed, so readers test each one.
    std::vector<Ref<Toggle>> _toggles;
    bool _allowSwitchOff = false;
};

// Names the way the value grows: with RightToLeft the minimum lies at the right edge.
enum class SliderDirection : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    // Changing a bound or the whole-number mode re-clamps the current value and notifies if that
    // moved it: lowering the maximum from 10 to 4 turns a value of 7 into 4.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);

    // Clamped to [min, max] (rounded with whole numbers); notifies when it changes.
    float value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    // Takes 0..1 and clamps anything outside it; the result goes through SetValue and so notifies
    // on change.
    void SetNormalizedValue(float v);

    SliderDirection direction() const { return _direction; }
    void SetDirection(SliderDirection d);
    // The fill's anchors follow the value along the slider's axis.
    RectTransform* fillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* fill);
    RectTransform* handleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* handle);

    UIEvent<float>& onValueChanged() { return _onValueChanged; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

private:
    // The one place that writes the value after construction, so clamping and rounding apply to
    // each change.
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);
    float _min = 0;
    float _max = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
    UIEvent<float> _onValueChanged;
};

}  // namespace engine
