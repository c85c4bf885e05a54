// IObjectTemplate: something copies of an object are made from, as the lists that recycle their copies see it.
#pragma once

#include <memory>
#include <string>

namespace engine {

class SceneObject;

/// A source of object copies; copies are reused only for sources of the same identity. The spawn pools' templates
/// (engine/pool) are the kind there is.
class IObjectTemplate {
public:
    virtual ~IObjectTemplate() = default;
    /// The name copies are known by (the root node's name for object templates).
    virtual const std::string& Name() const = 0;
    /// What copies are keyed by: two sources of one identity make interchangeable copies.
    virtual const void* Identity() const = 0;
    /// A new copy as the last child of `parent`, or nullptr when it cannot make one.
    virtual SceneObject* Instantiate(SceneObject* parent) const = 0;
};

using ObjectTemplatePtr = std::shared_ptr<const IObjectTemplate>;

} // namespace engine
