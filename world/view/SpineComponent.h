// SpineComponent: the skeleton controller of an entity's scene object.
#pragma once

#include <array>

#include "engine/base/Object.h"
#include "world/ecs/EntityComponent.h"

class SkeletonController;

/// Pooled. Refers to the controller on the entity's spawned scene object (the object belongs to its spawn pool);
/// from the assignment on the controller is the entity's until the component is removed.
class SpineComponent : public EntityComponentOf<EntityComponentIds::Spine> {
public:
    /// The controller, or null once its object is gone.
    SkeletonController* Skeleton() const { return _skeletonController.Get(); }
    /// Stores the controller and initialises it (a pooled object starts over).
    void SetSkeleton(SkeletonController* controller);
    /// Asks for the controller's liveness record and the lines of it a tick reads, ahead of their use. Only
    /// addresses taken when the controller was set are used, so a controller gone since costs nothing.
    void WarmSkeleton() const {
        for (const void* line : _warmLines) __builtin_prefetch(line);
    }
    /// Clears the controller's track and drops it.
    void OnRemove() override;
    void Reuse() override;

private:
    engine::Ref<SkeletonController> _skeletonController;
    /// The controller's liveness record and its hot lines, as addresses only: never read through.
    std::array<const void*, 4> _warmLines{};
};
