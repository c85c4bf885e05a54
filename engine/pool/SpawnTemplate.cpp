// SpawnTemplate: wrapping object templates and factories as sources of pooled copies.
#include "engine/pool/SpawnTemplate.h"

#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"

namespace engine {

// Both ways in reject an empty source, so Instantiate can choose by _source alone and never calls
// an empty _make.
SpawnTemplatePtr SpawnTemplate::FromTemplate(std::shared_ptr<const WindowTemplate> tmpl) {
    if (!tmpl) return nullptr;
    // Read before tmpl is moved: argument evaluation order is unspecified, so reading the name
    // inside the call could meet an emptied pointer.
    std::string name = tmpl->Name();
    return SpawnTemplatePtr(new SpawnTemplate(std::move(name), std::move(tmpl), {}));
}

SpawnTemplatePtr SpawnTemplate::FromFactory(std::string name, Factory make) {
    if (!make) return nullptr;
    return SpawnTemplatePtr(new SpawnTemplate(std::move(name), nullptr, std::move(make)));
}

SceneObject* SpawnTemplate::Instantiate(SceneObject* parent) const {
    if (_source) return InstantiateTemplate(*_source, parent);
    return _make(parent);
}

} // namespace engine
