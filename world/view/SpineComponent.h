// SpineComponent: the skeleton controller of an entity's scene object.
#pragma once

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
    /// Clears the controller's track and drops it.
    void OnRemove() override;
    void Reuse() override;

private:
    engine::Ref<SkeletonController> _skeletonController;
};
