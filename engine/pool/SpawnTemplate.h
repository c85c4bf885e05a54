// SpawnTemplate: what a spawn pool makes copies of — a parsed object template or a plain factory.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/pool/Fwd.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {

class SceneObject;
struct WindowTemplate;

/// A template copies are made from. Copies are reused only for the same source: two wrappers of one parsed
/// template count as the same template, two factories never do.
class SpawnTemplate final : public IObjectTemplate {
public:
    /// Makes one new copy as the last child of `parent`; returns it, or nullptr when it cannot.
    using Factory = std::function<SceneObject*(SceneObject* parent)>;

    /// Copies built with InstantiateTemplate; null when `tmpl` is null.
    static SpawnTemplatePtr FromTemplate(std::shared_ptr<const WindowTemplate> tmpl);
    /// Copies made by `make`; null when `make` is empty.
    static SpawnTemplatePtr FromFactory(std::string name, Factory make);

    /// The template's name (the root node's name for object templates).
    const std::string& Name() const override { return _name; }
    /// What copies are keyed by: the parsed template, or this wrapper for factories.
    const void* Identity() const override { return _source ? static_cast<const void*>(_source.get()) : this; }
    /// A new copy under `parent`, or nullptr.
    SceneObject* Instantiate(SceneObject* parent) const override;

private:
    SpawnTemplate(std::string name, std::shared_ptr<const WindowTemplate> source, Factory make)
        : _name(std::move(name)), _source(std::move(source)), _make(std::move(make)) {}
    std::string _name;
    std::shared_ptr<const WindowTemplate> _source;
    Factory _make;
};

} // namespace engine
