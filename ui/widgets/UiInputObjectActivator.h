// UiInputObjectActivator: buttons shown only while the input field on the same object holds text.
#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class InputField;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Its entries come from the template ("buttonInstances": a list of {"Instance": node, "Button": node}).
class UiInputObjectActivator : public engine::UiBehaviour {
public:
    struct ButtonInstance {
        engine::Ref<engine::SceneObject> Instance;
        engine::Ref<engine::Button> Button;
    };

    /// Activates or deactivates every entry's object.
    void SetState(bool isActive);
    /// The entry's button; none for an index outside the list.
    engine::Button* GetButton(int index) const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;

private:
    std::vector<ButtonInstance> _buttonInstances;
    engine::Ref<engine::InputField> _inputField;
};
