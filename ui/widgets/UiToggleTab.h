// UiToggleTab and UiToggleObjectSwitch: a toggle whose name label is coloured by its state, and a toggle that
// switches between two objects.
#pragma once

#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Label;
class TemplateBuildContext;
class TemplateValue;
class Toggle;
class ToggleGroup;
} // namespace engine

/// Its label ("textToggleName"), toggle ("toggle") and colours ("toggledTextColor", "normalTextColor") come from
/// the template. Derived tabs replace ClearTab, OnEnable, OnChangeToggle and OnCreate.
class UiToggleTab : public engine::UiBehaviour {
public:
    void SetToggleName(std::string_view name);
    /// Puts the toggle into `group`.
    void SetToggleGroup(engine::ToggleGroup* group);
    /// Takes the toggle out of its group.
    virtual void ClearTab();
    void SetToggle(bool isOn);
    /// Colours the name for the state.
    virtual void OnChangeToggle(bool isOn);
    engine::Toggle* GetToggle() const { return _toggle.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnEnable() override;
    void OnCreate() override;

private:
    engine::Ref<engine::Label> _textToggleName;
    engine::Ref<engine::Toggle> _toggle;
    engine::Color _toggledTextColor = engine::Color::White();
    engine::Color _normalTextColor = engine::Color::Black();
};

/// Shows "toggleInstance" while the toggle on its own object is on and "normalInstance" while it is off.
class UiToggleObjectSwitch : public engine::UiBehaviour {
public:
    void SetToggleInstance(bool isActive);

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Ref<engine::SceneObject> _toggleInstance;
    engine::Ref<engine::SceneObject> _normalInstance;
    engine::Ref<engine::Toggle> _cachedToggle;
};
