// Template instantiation and the registry of component kinds.
#include "engine/templates/TemplateInstantiator.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateEngineKinds.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

/// The component kinds of one run, kept by the Application; the engine's own kinds come with it.
struct KindRegistry {
    // Keyed by kind name. The transparent comparator lets Has and Build look a kind up without
    // making a temporary string key.
    std::map<std::string, TemplateComponentFactory, std::less<>> kinds;
    bool engineKinds = false;
};

std::map<std::string, TemplateComponentFactory, std::less<>>& Registry() {
    KindRegistry& r = ApplicationStore<KindRegistry>();
    // The engine's kinds go in on first use, whether that is a build, a Has or a Register. The
    // flag is set before the call because TemplateKinds::Register comes back through this
    // function; set afterwards, the registration would start itself again without end.
    if (!r.engineKinds) {
        r.engineKinds = true;
        RegisterEngineTemplateKinds();
    }
    return r.kinds;
}

void ApplyRect(RectTransform& rect, const TemplateRect& r) {
    rect.SetAnchors(r.anchorMin, r.anchorMax);
    rect.SetPivot(r.pivot);
    rect.SetSizeDelta(r.size);
    rect.SetAnchoredPosition3D(r.position);
    rect.SetLocalScale(r.scale);
    // An authored rotation of 0 makes no call, so the transform keeps the rotation it was created
    // with.
    if (r.rotation != 0) rect.SetLocalEulerAngles({0, 0, r.rotation});
}

// Works from the node downwards: rectangle, then components, then children. A factory therefore
// runs before its node's children exist, which is why properties naming other nodes wait for
// AfterBuild.
void Build(const TemplateNode& node, SceneObject& object, TemplateBuildContext& context) {
    RectTransform* rect = object.AddComponent<RectTransform>();
    ApplyRect(*rect, node.rect);
    for (const TemplateComponent& component : node.components) {
        auto& registry = Registry();
        auto it = registry.find(component.kind);
        if (it == registry.end()) {
            context.Error("node \"" + object.Name() + "\": unknown component kind \"" + component.kind + "\"");
            // An unknown kind costs only this component; the node's other components and its
            // children are still built.
            continue;
        }
        it->second(object, component.properties, context);
    }
    for (const TemplateNode& childNode : node.children) {
        SceneObject* child = SceneObject::Create(childNode.name, &object);
        // Children keep their own flag; the inactive root keeps every hook waiting until the tree is complete.
        child->SetActive(childNode.active);
        Build(childNode, *child, context);
    }
}

} // namespace

// Parents are tested before their children, and a whole branch before the next sibling. With
// children A and X, where A also holds an X, the X under A is returned.
SceneObject* FindNamedDescendant(SceneObject& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (const auto& child : root.Children()) {
        if (SceneObject* found = FindNamedDescendant(*child, name)) return found;
    }
    return nullptr;
}

SceneObject* TemplateBuildContext::FindNode(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) return _root.Find(name);
    return FindNamedDescendant(_root, name);
}

void TemplateBuildContext::Error(std::string_view message) {
    ++_errors;
    Log::Error("template " + _template.Name() + ": " + std::string(message));
}

void TemplateKinds::Register(std::string kind, TemplateComponentFactory factory) {
    // Registry() has the engine's kinds in place before this assignment, so a game factory under
    // an engine kind's name replaces it and is not overwritten later.
    Registry()[std::move(kind)] = std::move(factory);
}

bool TemplateKinds::Has(std::string_view kind) { return Registry().contains(kind); }

std::vector<std::string> TemplateKinds::Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Registry()) names.push_back(name);
    return names;
}

SceneObject* InstantiateTemplate(const WindowTemplate& tmpl, SceneObject* parent) {
    SceneObject* root = SceneObject::Create(tmpl.Name(), parent);
    // Must come before Build: under an active root, components would start while the tree is still
    // partial.
    root->SetActive(false);
    TemplateBuildContext context(tmpl, *root);
    Build(tmpl.root, *root, context);
    // Links run in the order they were added, while `context` still exists, since they may hold a
    // reference to it. The root is activated only after the last one.
    for (auto& link : context._links) link();
    root->SetActive(tmpl.root.active);
    return root;
}

} // namespace engine
