// Interaction state, clicks, toggles and groups, slider and scrollbar values.
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
int AxisOf(SliderDirection d) { return d == SliderDirection::LEFT_TO_RIGHT || d == SliderDirection::RIGHT_TO_LEFT ? 0 : 1; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RIGHT_TO_LEFT || d == SliderDirection::TOP_TO_BOTTOM; }
float Comp(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetComp(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

/// The normalised position of a pointer along `axis` of `area`, 0..1.
std::optional<float> PointerFraction(const RectTransform& area, const PointerEventData& e, int axis, bool reversed) {
    Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera);
    engine::Rect r = area.GetRect();
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return std::nullopt;
    float f = std::clamp(((axis == 0 ? local.x - r.x : local.y - r.y)) / size, 0.0f, 1.0f);
    return reversed ? 1 - f : f;
}
} // namespace

void Selectable::OnCreate() {
    if (!target_) target_ = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (Graphic* g = target_.Get(); g && transition_ == Transition::COLOR_TINT) g->SetTint(StateTint());
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

Color Selectable::StateTint() const {
    if (!IsInteractable()) return disabled_;
    if (pressedNow_ && inside_) return pressed_;
    return normal_;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressedNow_ = true;
    inside_ = true;
    if (Graphic* g = target_.Get(); g && transition_ == Transition::COLOR_TINT) g->SetTint(StateTint());
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressedNow_ = false;
    if (Graphic* g = target_.Get(); g && transition_ == Transition::COLOR_TINT) g->SetTint(StateTint());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    if (Graphic* g = target_.Get(); g && transition_ == Transition::COLOR_TINT) g->SetTint(StateTint());
}

void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    if (Graphic* g = target_.Get(); g && transition_ == Transition::COLOR_TINT) g->SetTint(StateTint());
}

void Selectable::OnDisable() {
    pressedNow_ = false;
    inside_ = false;
    if (Graphic* g = target_.Get(); g && transition_ == Transition::COLOR_TINT) g->SetTint(Color::White());
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) onDown_.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (IsInteractable()) onUp_.Invoke();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetCheckGraphic(Graphic* g) {
    graphic_ = g;
    PlayEffect();
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* group = group_.Get();
    if (!on && group && IsActiveAndEnabled() && !group->AllowSwitchOff()) {
        // The last toggle on in a group that must keep one stays on.
        bool othersOn = false;
        for (Toggle* t : group->ActiveToggles()) othersOn |= t != this;
        if (!othersOn) return;
    }
    isOn_ = on;
    if (on && group && IsActiveAndEnabled()) group->NotifyToggleOn(this, notify);
    PlayEffect();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
    PlayEffect();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (auto& t : toggles_) {
        if (t.Get() == toggle) return;
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : Toggles()) {
        if (t == toggle || !t->isOn_) continue;
        t->isOn_ = false;
        t->PlayEffect();
        if (sendCallback) t->onValueChanged_.Invoke(false);
    }
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_) {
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

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (Toggle* t : Toggles()) {
        if (!t->isOn_) continue;
        t->isOn_ = false;
        t->PlayEffect();
        if (sendCallback) t->onValueChanged_.Invoke(false);
    }
}

float Slider::NormalizedValue() const {
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) v = min_;
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::UpdateVisuals() {
    int axis = AxisOf(direction_);
    bool reversed = Reversed(direction_);
    float n = NormalizedValue();
    if (RectTransform* fill = fill_.Get()) {
        Vector2 amin = fill->AnchorMin(), amax = fill->AnchorMax();
        SetComp(amin, axis, reversed ? 1 - n : 0);
        SetComp(amax, axis, reversed ? 1 : n);
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handle_.Get()) {
        Vector2 amin = handle->AnchorMin(), amax = handle->AnchorMax();
        float at = reversed ? 1 - n : n;
        SetComp(amin, axis, at);
        SetComp(amax, axis, at);
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = handle_ ? handle_->ParentRect() : fill_ ? fill_->ParentRect() : nullptr;
    if (!area) area = GetRectTransform();
    if (!area) return;
    if (auto f = PointerFraction(*area, e, AxisOf(direction_), Reversed(direction_))) SetNormalizedValue(*f);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable() && e.button == 0) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable() && e.button == 0) UpdateDrag(e);
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, 0.0f, 1.0f);
    if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handle_.Get();
    if (!handle) return;
    int axis = AxisOf(direction_);
    float movement = std::clamp(value_, 0.0f, 1.0f) * (1 - size_);
    Vector2 amin = handle->AnchorMin(), amax = handle->AnchorMax();
    if (Reversed(direction_)) {
        SetComp(amin, axis, 1 - movement - size_);
        SetComp(amax, axis, 1 - movement);
    } else {
        SetComp(amin, axis, movement);
        SetComp(amax, axis, movement + size_);
    }
    handle->SetAnchors(amin, amax);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    dragOffset_ = {};
    RectTransform* handle = handle_.Get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.pressPosition, e.pressEventCamera)) {
        Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, e.pressPosition, e.pressEventCamera);
        dragOffset_ = local - handle->GetRect().Center();
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable() || e.button != 0) return;
    RectTransform* handle = handle_.Get();
    RectTransform* area = handle ? handle->ParentRect() : nullptr;
    if (!area) return;
    int axis = AxisOf(direction_);
    Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera);
    engine::Rect r = area->GetRect();
    float track = Comp(r.Size(), axis) * (1 - size_);
    if (track <= 0) return;
    float handleCorner = Comp(local - dragOffset_, axis) - Comp(Vector2{r.x, r.y}, axis) - Comp(handle->GetRect().Size(), axis) / 2;
    float v = handleCorner / track;
    SetValue(Reversed(direction_) ? 1 - v : v);
}

} // namespace engine
