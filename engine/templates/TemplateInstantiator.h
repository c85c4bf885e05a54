// Template instantiation: builds a WindowTemplate into a tree of scene objects with their components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/templates/TemplateValue.h"
#include "engine/templates/WindowTemplate.h"

namespace engine {

class Component;
class SceneObject;

/// What a component factory sees while a template is being built.
class TemplateBuildContext {
public:
    TemplateBuildContext(const WindowTemplate& tmpl, SceneObject& root) : _template(tmpl), _root(root) {}
    const std::string& TemplateName() const { return _template.Name(); }
    SceneObject& Root() const { return _root; }
    /// The node a property names: a '/'-separated path of names from the root (the root's name left out), or
    /// else the first node with this name (depth first, the root included); nullptr when there is none.
    /// Meaningful in AfterBuild, when every node exists.
    SceneObject* FindNode(std::string_view name) const;
    /// The template node of this template named `name` (see WindowTemplate::templates), or null.
    std::shared_ptr<const WindowTemplate> FindTemplate(std::string_view name) const { return _template.FindTemplate(name); }
    /// Runs `link` once the whole tree and every component exist, before any creation hook runs (for properties
    /// that name other nodes).
    void AfterBuild(std::function<void()> link) { _links.push_back(std::move(link)); }
    /// Logs an error naming the template (the build goes on).
    void Error(std::string_view message);
    size_t ErrorCount() const { return _errors; }

private:
    friend SceneObject* InstantiateTemplate(const WindowTemplate&, SceneObject*);
    const WindowTemplate& _template;
    SceneObject& _root;
    std::vector<std::function<void()>> _links;
    size_t _errors = 0;
};

/// Makes the component of one kind on `object` and applies the authored `properties`. Returns the component,
/// or nullptr after reporting through the context.
using TemplateComponentFactory =
    std::function<Component*(SceneObject& object, const TemplateValue& properties, TemplateBuildContext& context)>;

/// The component kinds templates may name. The toolkit's widgets are registered by the engine; the game adds
/// its own components (windows) under their class names.
namespace TemplateKinds {
/// Adds or replaces the factory of `kind`.
void Register(std::string kind, TemplateComponentFactory factory);
bool Has(std::string_view kind);
/// Every registered kind, sorted.
std::vector<std::string> Names();
} // namespace TemplateKinds

/// Builds `tmpl` as the last child of `parent` (a root of the active scene when null). The tree is built
/// inactive, components get their properties, node references are linked, and only then is the root given
/// its authored activity, so creation hooks see the complete tree. The root is named after the template.
/// Unknown kinds and bad properties are logged with the template's name and skipped.
SceneObject* InstantiateTemplate(const WindowTemplate& tmpl, SceneObject* parent);

/// The first descendant of `root` (the root included) named `name`, depth first in sibling order.
SceneObject* FindNamedDescendant(SceneObject& root, std::string_view name);

} // namespace engine
