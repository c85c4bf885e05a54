// The toolkit's component kinds that templates can name, and the readers their factories share.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/templates/TemplateInstantiator.h"

namespace engine {

/// Registers every toolkit widget kind ("Image", "Canvas", ...); called once by the kind registry.
void RegisterEngineTemplateKinds();

/// Reads an enumeration authored by its value name; the fallback (with an error through the context) when the
/// name is not one of `names`.
template <class E>
E ReadTemplateEnum(const TemplateValue& props, std::string_view key, E fallback,
                   std::initializer_list<std::pair<std::string_view, E>> names, TemplateBuildContext& context) {
    const TemplateValue* v = props.Find(key);
    if (!v) return fallback;
    for (const auto& [name, value] : names)
        if (v->AsString() == name) return value;
    context.Error("property \"" + std::string(key) + "\" has an unknown value \"" + v->AsString() + "\"");
    return fallback;
}

} // namespace engine
