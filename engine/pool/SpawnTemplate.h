// SpawnTemplate: what a spawn pool makes copies of — a parsed object template or a plain factory.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/pool/Fwd.h"

namespace engine {

class SceneObject;
struct WindowTemplate;

/// A template copies are made from. Copies are reused only for the same source: two wrappers of one parsed
/// template count as the same template, two factories never do.
class SpawnTemplate {
public:
    /// Makes one new copy as the last child of `parent`; returns it, or nullptr when it cannot.
    using Factory = std::function<SceneObject*(SceneObject* parent)>;

    /// Copies built with InstantiateTemplate; null when `tmpl` is null.
    static SpawnTemplatePtr FromTemplate(std::shared_ptr<const WindowTemplate> tmpl);
    /// Copies made by `make`; null when `make` is empty.
    static SpawnTemplatePtr FromFactory(std::string name, Factory make);

    /// The template's name (the root node's name for object templates).
    const std::string& Name() const { return name_; }
    /// What copies are keyed by: the parsed template, or this wrapper for factories.
    const void* Identity() const { return source_ ? static_cast<const void*>(source_.get()) : this; }
    /// A new copy under `parent`, or nullptr.
    SceneObject* Instantiate(SceneObject* parent) const;

private:
    SpawnTemplate(std::string name, std::shared_ptr<const WindowTemplate> source, Factory make)
        : name_(std::move(name)), source_(std::move(source)), make_(std::move(make)) {}
    std::string name_;
    std::shared_ptr<const WindowTemplate> source_;
    Factory make_;
};

} // namespace engine
