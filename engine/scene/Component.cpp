// Component enable state; the lifecycle itself is driven by SceneObject and SceneRuntime.
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->ActiveInHierarchy() || !created_ || destroyQueued_) return;
    auto& runtime = SceneRuntime::Current();
    if (enabled) {
        runtime.EnterLive(*this);
    } else if (live_) {
        runtime.LeaveLive(*this);
    }
}

} // namespace engine
