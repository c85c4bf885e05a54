// The toggle tab's colours and the toggle object switch.
#include "ui/widgets/UiToggleTab.h"

#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/WidgetTemplate.h"

// Two widgets that make other objects follow a toggle's state: one recolours a name label, the
// other shows one of two objects. Each takes its references from the template, adds a listener in
// OnCreate and reads the toggle again in OnEnable. References are checked at each use, so an unset
// one skips that part only.
void UiToggleTab::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "textToggleName", _textToggleName, ctx);
    WidgetTemplate::Link(*this, p, "toggle", _toggle, ctx);
    _toggledTextColor = p.GetColor("toggledTextColor", _toggledTextColor);
    _normalTextColor = p.GetColor("normalTextColor", _normalTextColor);
}

void UiToggleTab::OnCreate() {
    // The listener holds a Ref and tests it on each call, so it does nothing once the tab is gone.
    engine::Ref<UiToggleTab> self(this);
    // Through the virtual, so a derived tab's replacement hears the change.
    if (engine::Toggle* toggle = _toggle.Get())
        toggle->OnValueChanged().AddListener([self](bool on) { if (self) self->OnChangeToggle(on); });
}

void UiToggleTab::OnEnable() {
    // Applies the current state directly, since the listener only hears changes.
    if (engine::Toggle* toggle = _toggle.Get()) OnChangeToggle(toggle->IsOn());
}

void UiToggleTab::OnChangeToggle(bool isOn) {
    if (engine::Label* label = _textToggleName.Get()) label->SetColor(isOn ? _toggledTextColor : _normalTextColor);
}

void UiToggleTab::SetToggleName(std::string_view name) {
    if (engine::Label* label = _textToggleName.Get()) label->SetText(std::string(name));
}

void UiToggleTab::SetToggleGroup(engine::ToggleGroup* group) {
    if (engine::Toggle* toggle = _toggle.Get()) toggle->SetGroup(group);
}

void UiToggleTab::ClearTab() {
    if (engine::Toggle* toggle = _toggle.Get()) toggle->SetGroup(nullptr);
}

void UiToggleTab::SetToggle(bool isOn) {
    // The colour is not set here; it is left to the listener added in OnCreate.
    if (engine::Toggle* toggle = _toggle.Get()) toggle->SetIsOn(isOn);
}

void UiToggleObjectSwitch::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "toggleInstance", _toggleInstance, ctx);
    WidgetTemplate::Link(*this, p, "normalInstance", _normalInstance, ctx);
}

void UiToggleObjectSwitch::OnCreate() {
    // The toggle comes from this component's own object, not from a template setting.
    _cachedToggle = Owner().GetComponent<engine::Toggle>();
    engine::Toggle* toggle = _cachedToggle.Get();
    // Without a toggle there is no listener, and both objects keep the active state they have.
    if (!toggle) return;
    engine::Ref<UiToggleObjectSwitch> self(this);
    toggle->OnValueChanged().AddListener([self](bool on) { if (self) self->SetToggleInstance(on); });
    SetToggleInstance(toggle->IsOn());
}

void UiToggleObjectSwitch::OnEnable() {
    // Does nothing while the cached toggle is empty, as it is until OnCreate has found one.
    if (engine::Toggle* toggle = _cachedToggle.Get()) SetToggleInstance(toggle->IsOn());
}

void UiToggleObjectSwitch::SetToggleInstance(bool isActive) {
    // The two objects get opposite states; if only one is linked, it still follows the toggle.
    if (engine::SceneObject* on = _toggleInstance.Get()) on->SetActive(isActive);
    if (engine::SceneObject* off = _normalInstance.Get()) off->SetActive(!isActive);
}
