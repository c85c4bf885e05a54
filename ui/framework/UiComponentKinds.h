// Template kinds of the game's UI components: windows under their class names, the framework's own kinds, and the
// helpers every folder's registration uses.
#pragma once

#include <string>
#include <type_traits>

#include "core/singleton/SingletonRoot.h"
#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "ui/framework/UiBaseWindow.h"

/// Registers the framework's own component kinds (window parts, the system popups, the layout components) in the
/// current run's registry; idempotent. The folders above register theirs at start-up (each its own routine).
void RegisterUiComponentKinds();

/// The registry key and template name of window class T: its class name.
template <class T>
std::string WindowKey() {
    return SingletonRoot::BareTypeName(typeid(T));
}

/// Marks the run whose kind registry holds what `Tag` stands for (a window class, a folder's registration).
template <class Tag>
struct KindsRegistered {
    bool done = false;
};

/// True the first time the current run asks for `Tag`, false after: the once-a-run guard of a registration.
template <class Tag>
bool FirstRegistrationInRun() {
    bool& registered = engine::ApplicationStore<KindsRegistered<Tag>>().done;
    if (registered) return false;
    registered = true;
    return true;
}

/// The once-a-run guard of the registration routine `Registrar` (a folder's RegisterXKinds).
template <auto Registrar>
struct Registration {};
template <auto Registrar>
bool FirstRegistrationInRun() {
    return FirstRegistrationInRun<Registration<Registrar>>();
}

/// Registers window class T as a template kind named after the class; later calls in the same run do nothing.
template <class T>
void RegisterWindowKind() {
    static_assert(std::is_base_of_v<UiBaseWindow, T>);
    if (!FirstRegistrationInRun<T>()) return;
    engine::TemplateKinds::Register(
        WindowKey<T>(), [](engine::SceneObject& object, const engine::TemplateValue& properties,
                           engine::TemplateBuildContext& context) -> engine::Component* {
            T* window = object.AddComponent<T>();
            window->ApplyTemplateSettings(properties, context);
            return window;
        });
}

/// Registers component T under `kind`: added to its node and given its authored properties through
/// T::ApplyTemplateSettings (tab bars, notify targets, tab slot kinds).
template <class T>
void RegisterSettingsKind(std::string kind) {
    engine::TemplateKinds::Register(std::move(kind), [](engine::SceneObject& object, const engine::TemplateValue& properties,
                                                        engine::TemplateBuildContext& context) -> engine::Component* {
        T* component = object.AddComponent<T>();
        component->ApplyTemplateSettings(properties, context);
        return component;
    });
}

/// Registers component T under `kind`, added to its node with no authored settings.
template <class T>
void RegisterPlainKind(std::string kind) {
    engine::TemplateKinds::Register(std::move(kind), [](engine::SceneObject& object, const engine::TemplateValue&,
                                                        engine::TemplateBuildContext&) -> engine::Component* {
        return object.AddComponent<T>();
    });
}
