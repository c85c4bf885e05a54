// Component enable state; the lifecycle itself is driven by SceneObject and SceneRuntime.
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

// Switches a component on or off by comparing flags and letting SceneRuntime move it in or out of
// the live state.
Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Here only the flag changes; RefreshActivity reads it when the object next becomes active.
    if (!_owner || !_owner->ActiveInHierarchy() || !_created || _destroyQueued) return;
    auto& runtime = SceneRuntime::Current();
    if (enabled) {
        runtime.EnterLive(*this);
    } else if (_live) {
        runtime.LeaveLive(*this);
    }
}

} // namespace engine
