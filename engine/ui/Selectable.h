// Selectable widgets: button, toggle and toggle group, slider, scrollbar.
#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

/// A widget that can be interactable or not, and tints its target graphic by state.
class Selectable : public UiBehaviour, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
public:
    enum class Transition : uint8_t { NONE = 0, COLOR_TINT = 1 };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    /// Interactable, active and enabled, and not blocked by a canvas group above.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return _target.Get(); }
    void SetTargetGraphic(Graphic* g) { _target = g; }
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    Color NormalColor() const { return _normal; }
    Color PressedColor() const { return _pressed; }
    Color DisabledColor() const { return _disabled; }
    void SetColors(Color normal, Color pressed, Color disabled) {
        _normal = normal;
        _pressed = pressed;
        _disabled = disabled;
    }
    /// Pressed by a pointer right now.
    bool IsPressed() const { return _pressedNow; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    /// The tint for the current state (multiplies the target's own colour when drawn).
    Color StateTint() const;

private:
    bool _interactable = true;
    Ref<Graphic> _target;
    Transition _transition = Transition::COLOR_TINT;
    Color _normal = Color::White();
    Color _pressed{0.78f, 0.78f, 0.78f, 1};
    Color _disabled{0.78f, 0.78f, 0.78f, 0.5f};
    bool _pressedNow = false;
    bool _inside = false;
};

/// Invokes its click listeners when tapped while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    /// The click listener list. Copy it to save it; SetOnClick replaces it (and restores a saved one).
    Signal<>& OnClick() { return _onClick; }
    const Signal<>& OnClick() const { return _onClick; }
    void SetOnClick(Signal<> listeners) { _onClick = std::move(listeners); }
    /// Raised on press and release while interactable.
    Signal<>& OnPointerDownEvent() { return _onDown; }
    Signal<>& OnPointerUpEvent() { return _onUp; }

    /// Clicks as a tap would (nothing when not interactable).
    void Press();

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    Signal<> _onClick;
    Signal<> _onDown;
    Signal<> _onUp;
};

class ToggleGroup;

/// An on/off switch; in a group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    /// Sets the state and raises the change event (groups keep one on unless they allow all off).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return _group.Get(); }
    /// Joins `group` (nullptr leaves the current one).
    void SetGroup(ToggleGroup* group);
    /// Shown while on.
    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* g);
    Signal<bool>& OnValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void PlayEffect();
    bool _isOn = false;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
    Signal<bool> _onValueChanged;
};

/// Keeps at most one member toggle on (exactly one unless switch-off is allowed).
class ToggleGroup final : public UiBehaviour {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool on) { _allowSwitchOff = on; }
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    /// Turns every other member off because `toggle` went on.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<Toggle*> Toggles() const;

private:
    std::vector<Ref<Toggle>> _toggles;
    bool _allowSwitchOff = false;
};

enum class SliderDirection : uint8_t { LEFT_TO_RIGHT = 0, RIGHT_TO_LEFT = 1, BOTTOM_TO_TOP = 2, TOP_TO_BOTTOM = 3 };

/// A value between a minimum and a maximum, shown by a fill and a handle, set by dragging.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float MinValue() const { return _min; }
    void SetMinValue(float v) { _min = v; Set(_value, false); }
    float MaxValue() const { return _max; }
    void SetMaxValue(float v) { _max = v; Set(_value, false); }
    bool WholeNumbers() const { return _whole; }
    void SetWholeNumbers(bool on) { _whole = on; Set(_value, false); }
    float Value() const { return _value; }
    /// Clamps (and rounds for whole numbers), then raises the change event when the value changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection d) { _direction = d; UpdateVisuals(); }
    RectTransform* FillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* r) { _fill = r; UpdateVisuals(); }
    RectTransform* HandleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* r) { _handle = r; UpdateVisuals(); }
    Signal<float>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    float _min = 0, _max = 1, _value = 0;
    bool _whole = false;
    SliderDirection _direction = SliderDirection::LEFT_TO_RIGHT;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
    Signal<float> _onValueChanged;
};

/// A 0..1 position with a handle of a given relative size (the scroll view's bars).
class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    float Value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// Handle size, 0..1 of the track.
    float Size() const { return _size; }
    void SetSize(float s);
    /// 0 or 1: continuous; otherwise the value snaps to that many steps.
    int NumberOfSteps() const { return _steps; }
    void SetNumberOfSteps(int n) { _steps = n; Set(_value, false); }
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection d) { _direction = d; UpdateVisuals(); }
    RectTransform* HandleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* r) { _handle = r; UpdateVisuals(); }
    Signal<float>& OnValueChanged() { return _onValueChanged; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float _value = 0, _size = 0.2f;
    int _steps = 0;
    SliderDirection _direction = SliderDirection::LEFT_TO_RIGHT;
    Ref<RectTransform> _handle;
    Signal<float> _onValueChanged;
    Vector2 _dragOffset;
};

} // namespace engine
