// WidgetTemplate: how the shared widgets read their authored settings: node references by name.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"

namespace WidgetTemplate {

/// The node a widget's setting names: below the widget's own node first (a window may hold several widgets with
/// the same node names), then anywhere in the template; reported when missing.
engine::SceneObject* FindNode(engine::SceneObject& owner, std::string_view name, engine::TemplateBuildContext& ctx);

/// Once the whole tree exists, points `field` at the component T of the node named by the text property `key`
/// (T = SceneObject: the node itself). An absent property leaves the field empty; a node without T is reported.
template <class T>
void Link(engine::Component& self, const engine::TemplateValue& p, std::string_view key, engine::Ref<T>& field,
          engine::TemplateBuildContext& ctx) {
    const std::string name = p.GetString(key);
    if (name.empty()) return;
    engine::Ref<engine::Component> alive(&self);
    const std::string property(key);
    ctx.AfterBuild([alive, name, property, &field, &ctx] {
        engine::Component* owner = alive.Get();
        if (!owner) return;
        engine::SceneObject* node = FindNode(owner->Owner(), name, ctx);
        if (!node) return;
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            field = node;
        } else {
            T* component = node->GetComponent<T>();
            if (!component) ctx.Error(property + ": node \"" + name + "\" lacks the component the setting needs");
            field = component;
        }
    });
}

/// As Link for a list property: one entry per name, in order (an entry whose node is missing stays empty).
template <class T>
void LinkList(engine::Component& self, const engine::TemplateValue& p, std::string_view key,
              std::vector<engine::Ref<T>>& field, engine::TemplateBuildContext& ctx) {
    const engine::TemplateValue* list = p.Find(key);
    if (!list) return;
    if (!list->IsArray()) {
        ctx.Error(std::string(key) + " must be a list of node names");
        return;
    }
    std::vector<std::string> names;
    for (const engine::TemplateValue& item : list->Items()) names.push_back(item.AsString(""));
    engine::Ref<engine::Component> alive(&self);
    ctx.AfterBuild([alive, names, &field, &ctx] {
        engine::Component* owner = alive.Get();
        if (!owner) return;
        field.clear();
        for (const std::string& name : names) {
            engine::SceneObject* node = name.empty() ? nullptr : FindNode(owner->Owner(), name, ctx);
            if constexpr (std::is_same_v<T, engine::SceneObject>) field.emplace_back(node);
            else field.emplace_back(node ? node->GetComponent<T>() : nullptr);
        }
    });
}

} // namespace WidgetTemplate
