// Showing an input field's buttons while it holds text.
#include "ui/widgets/UiInputObjectActivator.h"

#include <string>

#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/WidgetTemplate.h"

// Switches a list of objects on and off as an input field's text changes. The template step
// collects node names and resolves them into _buttonInstances only after the build; OnCreate hooks
// the field's change event, and each change passes through SetState to the whole list. GetButton
// reads the same list by index.
void UiInputObjectActivator::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    const engine::TemplateValue* list = p.Find("buttonInstances");
    if (!list) return;
    if (!list->IsArray()) {
        ctx.Error("buttonInstances must be a list of {\"Instance\", \"Button\"} entries");
        return;
    }
    std::vector<std::pair<std::string, std::string>> names;
    for (const engine::TemplateValue& entry : list->Items())
        names.emplace_back(entry.GetString("Instance"), entry.GetString("Button"));
    // The callback runs later, so it holds a Ref and checks it again. The names are copied in,
    // while ctx is captured by reference and must still exist when the callback runs.
    engine::Ref<UiInputObjectActivator> self(this);
    ctx.AfterBuild([self, names, &ctx] {
        UiInputObjectActivator* activator = self.Get();
        if (!activator) return;
        for (const auto& [instance, button] : names) {
            // An empty name leaves its half of the entry null, yet the entry is still added, so
            // GetButton's index follows the template's order.
            ButtonInstance entry;
            if (!instance.empty()) entry.Instance = WidgetTemplate::FindNode(activator->Owner(), instance, ctx);
            if (engine::SceneObject* node = button.empty() ? nullptr : WidgetTemplate::FindNode(activator->Owner(), button, ctx))
                entry.Button = node->GetComponent<engine::Button>();
            activator->_buttonInstances.push_back(std::move(entry));
        }
    });
}

void UiInputObjectActivator::OnCreate() {
    _inputField = Owner().GetComponent<engine::InputField>();
    engine::Ref<UiInputObjectActivator> self(this);
    if (engine::InputField* field = _inputField.Get())
        field->OnValueChanged().AddListener([self](const std::string& text) { if (self) self->SetState(!text.empty()); });
}

void UiInputObjectActivator::SetState(bool isActive) {
    for (const ButtonInstance& entry : _buttonInstances)
        if (engine::SceneObject* object = entry.Instance.Get()) object->SetActive(isActive);
}

// The result is also null for a valid index whose entry has no button.
engine::Button* UiInputObjectActivator::GetButton(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _buttonInstances.size()) return nullptr;
    return _buttonInstances[static_cast<size_t>(index)].Button.Get();
}
