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

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// Interactable, active and enabled, and not blocked by a canvas group above.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    Color NormalColor() const { return normal_; }
    Color PressedColor() const { return pressed_; }
    Color DisabledColor() const { return disabled_; }
    void SetColors(Color normal, Color pressed, Color disabled) {
        normal_ = normal;
        pressed_ = pressed;
        disabled_ = disabled;
    }
    /// Pressed by a pointer right now.
    bool IsPressed() const { return pressedNow_; }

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
    bool interactable_ = true;
    Ref<Graphic> target_;
    Transition transition_ = Transition::COLOR_TINT;
    Color normal_ = Color::White();
    Color pressed_{0.78f, 0.78f, 0.78f, 1};
    Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressedNow_ = false;
    bool inside_ = false;
};

/// Invokes its click listeners when tapped while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    /// The click listener list. Copy it to save it; SetOnClick replaces it (and restores a saved one).
    Signal<>& OnClick() { return onClick_; }
    const Signal<>& OnClick() const { return onClick_; }
    void SetOnClick(Signal<> listeners) { onClick_ = std::move(listeners); }
    /// Raised on press and release while interactable.
    Signal<>& OnPointerDownEvent() { return onDown_; }
    Signal<>& OnPointerUpEvent() { return onUp_; }

    /// Clicks as a tap would (nothing when not interactable).
    void Press();

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    Signal<> onClick_;
    Signal<> onDown_;
    Signal<> onUp_;
};

class ToggleGroup;

/// An on/off switch; in a group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    /// Sets the state and raises the change event (groups keep one on unless they allow all off).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return group_.Get(); }
    /// Joins `group` (nullptr leaves the current one).
    void SetGroup(ToggleGroup* group);
    /// Shown while on.
    Graphic* CheckGraphic() const { return graphic_.Get(); }
    void SetCheckGraphic(Graphic* g);
    Signal<bool>& OnValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void PlayEffect();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    Signal<bool> onValueChanged_;
};

/// Keeps at most one member toggle on (exactly one unless switch-off is allowed).
class ToggleGroup final : public UiBehaviour {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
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
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

enum class SliderDirection : uint8_t { LEFT_TO_RIGHT = 0, RIGHT_TO_LEFT = 1, BOTTOM_TO_TOP = 2, TOP_TO_BOTTOM = 3 };

/// A value between a minimum and a maximum, shown by a fill and a handle, set by dragging.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float MinValue() const { return min_; }
    void SetMinValue(float v) { min_ = v; Set(value_, false); }
    float MaxValue() const { return max_; }
    void SetMaxValue(float v) { max_ = v; Set(value_, false); }
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on) { whole_ = on; Set(value_, false); }
    float Value() const { return value_; }
    /// Clamps (and rounds for whole numbers), then raises the change event when the value changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection d) { direction_ = d; UpdateVisuals(); }
    RectTransform* FillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* r) { fill_ = r; UpdateVisuals(); }
    RectTransform* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* r) { handle_ = r; UpdateVisuals(); }
    Signal<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    SliderDirection direction_ = SliderDirection::LEFT_TO_RIGHT;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    Signal<float> onValueChanged_;
};

/// A 0..1 position with a handle of a given relative size (the scroll view's bars).
class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// Handle size, 0..1 of the track.
    float Size() const { return size_; }
    void SetSize(float s);
    /// 0 or 1: continuous; otherwise the value snaps to that many steps.
    int NumberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n) { steps_ = n; Set(value_, false); }
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection d) { direction_ = d; UpdateVisuals(); }
    RectTransform* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* r) { handle_ = r; UpdateVisuals(); }
    Signal<float>& OnValueChanged() { return onValueChanged_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float value_ = 0, size_ = 0.2f;
    int steps_ = 0;
    SliderDirection direction_ = SliderDirection::LEFT_TO_RIGHT;
    Ref<RectTransform> handle_;
    Signal<float> onValueChanged_;
    Vector2 dragOffset_;
};

} // namespace engine
