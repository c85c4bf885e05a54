// Readers the tab bars share for their template settings: name lists and node binding relative to the bar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

namespace MenuTabTemplate {

/// A list of texts; anything else (or a non-text item) is reported and read as empty.
std::vector<std::string> ReadTexts(const engine::TemplateValue& p, std::string_view key,
                                   engine::TemplateBuildContext& ctx);
/// A list of lists of texts, one inner list per tab.
std::vector<std::vector<std::string>> ReadTextLists(const engine::TemplateValue& p, std::string_view key,
                                                    engine::TemplateBuildContext& ctx);

/// Finds nodes for one component: below the component's own node first, so that a window may hold several bars
/// with the same node names, then anywhere in the template. Misses are reported naming the component and node.
class Binder {
public:
    Binder(engine::SceneObject& owner, engine::TemplateBuildContext& ctx, std::string_view component)
        : _owner(owner), _ctx(ctx), _component(component) {}
    engine::SceneObject* Object(std::string_view name);
    template <class T>
    T* Component(std::string_view name) {
        engine::SceneObject* node = Object(name);
        if (!node) return nullptr;
        T* c = node->GetComponent<T>();
        if (!c) Missing(name, "lacks the component the setting needs");
        return c;
    }
    /// Reports a per-tab list whose length is not `tabs`. An empty list passes unless `required`.
    void CheckCount(std::string_view key, size_t count, size_t tabs, bool required = false);

private:
    void Missing(std::string_view name, std::string_view what);
    engine::SceneObject& _owner;
    engine::TemplateBuildContext& _ctx;
    std::string_view _component;
};

} // namespace MenuTabTemplate
