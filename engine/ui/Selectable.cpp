// Interaction state, clicks, toggles and groups, slider and scrollbar values.
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Turns pointer events into widget state, stored values and visuals. Button, toggle, slider and
// scrollbar handlers share one interactability test and, where they override press or disable
// handling, call the base version first so that the press flags and tint are current. Slider and
// scrollbar input is converted to a fraction of a rectangle, passed through a single setter that
// limits it, and written back as anchors before listeners run. Toggles register with their group
// while enabled, and the group switches the other members off directly.
int AxisOf(SliderDirection d) { return d == SliderDirection::LEFT_TO_RIGHT || d == SliderDirection::RIGHT_TO_LEFT ? 0 : 1; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RIGHT_TO_LEFT || d == SliderDirection::TOP_TO_BOTTOM; }
float Comp(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetComp(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

/// The normalised position of a pointer along `axis` of `area`, 0..1.
std::optional<float> PointerFraction(const RectTransform& area, const PointerEventData& e, int axis, bool reversed) {
    // The result is in the area's own space, so the rectangle's origin is subtracted below to
    // measure from its left or bottom edge.
    Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera);
    engine::Rect r = area.GetRect();
    float size = axis == 0 ? r.width : r.height;
    // An area without extent gives no fraction, which avoids a division by zero and lets the
    // caller keep its value.
    if (size <= 0) return std::nullopt;
    float f = std::clamp(((axis == 0 ? local.x - r.x : local.y - r.y)) / size, 0.0f, 1.0f);
    // For a 200-wide area with the pointer 50 from the left edge, this gives 0.25, or 0.75 when
    // reversed.
    return reversed ? 1 - f : f;
}
} // namespace

void Selectable::OnCreate() {
    // A target assigned before creation is kept; otherwise a graphic on the same object is used.
    if (!_target) _target = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    if (Graphic* g = _target.Get(); g && _transition == Transition::COLOR_TINT) g->SetTint(StateTint());
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

Color Selectable::StateTint() const {
    if (!IsInteractable()) return _disabled;
    // Both flags are needed: sliding off a held widget shows the normal colour, and sliding back
    // on shows the pressed one again.
    if (_pressedNow && _inside) return _pressed;
    return _normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pressedNow = true;
    // A press counts as being inside, so the pressed tint does not depend on an enter event having
    // come first.
    _inside = true;
    if (Graphic* g = _target.Get(); g && _transition == Transition::COLOR_TINT) g->SetTint(StateTint());
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressedNow = false;
    if (Graphic* g = _target.Get(); g && _transition == Transition::COLOR_TINT) g->SetTint(StateTint());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _inside = true;
    if (Graphic* g = _target.Get(); g && _transition == Transition::COLOR_TINT) g->SetTint(StateTint());
}

void Selectable::OnPointerExit(PointerEventData&) {
    _inside = false;
    if (Graphic* g = _target.Get(); g && _transition == Transition::COLOR_TINT) g->SetTint(StateTint());
}

// Clears the press flags so that the widget does not come back looking pressed. White leaves the
// graphic's own colour unmodified, because the tint multiplies it.
void Selectable::OnDisable() {
    _pressedNow = false;
    _inside = false;
    if (Graphic* g = _target.Get(); g && _transition == Transition::COLOR_TINT) g->SetTint(Color::White());
}

void Button::Press() {
    if (!IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) _onDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (IsInteractable()) _onUp.Invoke();
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group before the reference is replaced. A toggle that is not active and
    // enabled only stores the new group, and registers in OnEnable.
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::SetCheckGraphic(Graphic* g) {
    _graphic = g;
    PlayEffect();
}

void Toggle::PlayEffect() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

// Shared path for clicks and both public setters. An unchanged state returns early, with no redraw
// or event.
void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* group = _group.Get();
    if (!on && group && IsActiveAndEnabled() && !group->AllowSwitchOff()) {
        // The last toggle on in a group that must keep one stays on.
        bool othersOn = false;
        for (Toggle* t : group->ActiveToggles()) othersOn |= t != this;
        if (!othersOn) return;
    }
    // Stored before the group is told, so listeners of the members being switched off already see
    // this toggle on. Those listeners run before this toggle's own.
    _isOn = on;
    if (on && group && IsActiveAndEnabled()) group->NotifyToggleOn(this, notify);
    PlayEffect();
    if (notify) _onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

// Rejoining while on switches the other members off, since one of them may have been turned on
// while this toggle was out of the group.
void Toggle::OnEnable() {
    if (ToggleGroup* g = _group.Get()) {
        g->RegisterToggle(this);
        if (_isOn) g->NotifyToggleOn(this);
    }
    PlayEffect();
}

// The on state survives, but the toggle no longer counts when the group checks whether another
// member is on.
void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(this);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (auto& t : _toggles) {
        if (t.Get() == toggle) return;
    }
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Empty references are swept out in the same pass.
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Toggles() returns a separate list, so listeners may register or unregister members without
    // disturbing this loop.
    for (Toggle* t : Toggles()) {
        if (t == toggle || !t->_isOn) continue;
        t->_isOn = false;
        t->PlayEffect();
        if (sendCallback) t->_onValueChanged.Invoke(false);
    }
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& t : _toggles) {
        if (Toggle* p = t.Get()) out.push_back(p);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles()) {
        if (t->IsOn()) out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : Toggles()) {
        if (t->IsOn()) return t;
    }
    return nullptr;
}

// Writes the state directly instead of calling Set, which would refuse to turn off the last member
// when switch-off is not allowed.
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (Toggle* t : Toggles()) {
        if (!t->_isOn) continue;
        t->_isOn = false;
        t->PlayEffect();
        if (sendCallback) t->_onValueChanged.Invoke(false);
    }
}

float Slider::NormalizedValue() const {
    // Equal ends would divide by zero. Swapped ends still work: minimum 10, maximum 0 and value
    // 7.5 give 0.25.
    if (_max == _min) return 0;
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(_min + (_max - _min) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
    // Clamping would let NaN through, so any non-finite input, infinities included, becomes the
    // minimum.
    if (!std::isfinite(v)) v = _min;
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    v = std::clamp(v, lo, hi);
    if (_whole) v = std::round(v);
    bool changed = v != _value;
    _value = v;
    // Runs even when the value is unchanged, because a new minimum or maximum moves the handle for
    // the same value.
    UpdateVisuals();
    if (changed && notify) _onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    int axis = AxisOf(_direction);
    bool reversed = Reversed(_direction);
    float n = NormalizedValue();
    if (RectTransform* fill = _fill.Get()) {
        Vector2 amin = fill->AnchorMin(), amax = fill->AnchorMax();
        // The fill grows from the starting end: at 0.3 it spans 0 to 0.3, or 0.7 to 1 when
        // reversed.
        SetComp(amin, axis, reversed ? 1 - n : 0);
        SetComp(amax, axis, reversed ? 1 : n);
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = _handle.Get()) {
        Vector2 amin = handle->AnchorMin(), amax = handle->AnchorMax();
        float at = reversed ? 1 - n : n;
        SetComp(amin, axis, at);
        // Equal anchors pin the handle to one point on this axis; the other axis keeps its
        // anchors.
        SetComp(amax, axis, at);
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // Measures against the rectangle that the handle's or fill's anchors refer to, so the value
    // matches what is drawn. The slider's own rectangle is the fallback.
    RectTransform* area = _handle ? _handle->ParentRect() : _fill ? _fill->ParentRect() : nullptr;
    if (!area) area = GetRectTransform();
    if (!area) return;
    if (auto f = PointerFraction(*area, e, AxisOf(_direction), Reversed(_direction))) SetNormalizedValue(*f);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The value jumps to the pressed point at once, without waiting for a drag.
    if (IsInteractable() && e.button == 0) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable() && e.button == 0) UpdateDrag(e);
}

void Scrollbar::SetSize(float s) {
    _size = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, 0.0f, 1.0f);
    // N steps leave N - 1 intervals: with 5 steps, 0.3 becomes 1.2, rounds to 1 and yields 0.25.
    if (_steps > 1) v = std::round(v * static_cast<float>(_steps - 1)) / static_cast<float>(_steps - 1);
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) _onValueChanged.Invoke(_value);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handle.Get();
    if (!handle) return;
    int axis = AxisOf(_direction);
    // The handle travels only the part of the track it does not cover. Value 0.5 with size 0.2
    // gives 0.4, so the anchors span 0.4 to 0.6.
    float movement = std::clamp(_value, 0.0f, 1.0f) * (1 - _size);
    Vector2 amin = handle->AnchorMin(), amax = handle->AnchorMax();
    if (Reversed(_direction)) {
        SetComp(amin, axis, 1 - movement - _size);
        SetComp(amax, axis, 1 - movement);
    } else {
        SetComp(amin, axis, movement);
        SetComp(amax, axis, movement + _size);
    }
    handle->SetAnchors(amin, amax);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    _dragOffset = {};
    RectTransform* handle = _handle.Get();
    // Tests the press position, since the pointer may have moved before the drag began. The offset
    // from the handle's centre keeps the grabbed point under the pointer; a press elsewhere leaves
    // it zero, centring the handle on the pointer.
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.pressPosition, e.pressEventCamera)) {
        Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, e.pressPosition, e.pressEventCamera);
        _dragOffset = local - handle->GetRect().Center();
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable() || e.button != 0) return;
    RectTransform* handle = _handle.Get();
    RectTransform* area = handle ? handle->ParentRect() : nullptr;
    if (!area) return;
    int axis = AxisOf(_direction);
    Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera);
    engine::Rect r = area->GetRect();
    float track = Comp(r.Size(), axis) * (1 - _size);
    // A handle as long as the track has no room to travel, so the value stays put.
    if (track <= 0) return;
    // Finds the handle's lower edge from its wanted centre. On a 200-long area with size 0.2, a
    // 40-long handle and no offset, a pointer at 100 gives 80; divided by the track of 160, that
    // is 0.5. SetValue clamps results beyond either end.
    float handleCorner = Comp(local - _dragOffset, axis) - Comp(Vector2{r.x, r.y}, axis) - Comp(handle->GetRect().Size(), axis) / 2;
    float v = handleCorner / track;
    SetValue(Reversed(_direction) ? 1 - v : v);
}

} // namespace engine
