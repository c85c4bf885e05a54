// Linking properties that name other nodes: resolved once the whole tree is built.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"

namespace engine {

/// Once the tree exists, finds the node `name` (a name or a path, see TemplateBuildContext::FindNode) and hands
/// its component T to `set`; an error naming `what` when the node or its component is missing. An empty name
/// links nothing. `set` must check for itself that the component it writes to still lives.
template <class T, class Set>
void LinkTemplateNode(TemplateBuildContext& context, std::string name, std::string_view what, Set set) {
    if (name.empty()) return;
    context.AfterBuild([&context, name = std::move(name), what = std::string(what), set = std::move(set)] {
        SceneObject* node = context.FindNode(name);
        T* target = nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) target = node;
        else target = node ? node->GetComponent<T>() : nullptr;
        if (!target) context.Error("no node \"" + name + "\" with what " + what + " needs");
        else set(target);
    });
}

} // namespace engine
