// SpineComponent: the skeleton controller of an entity's scene object.
#pragma once

#include "world/ecs/EntityComponent.h"

class SkeletonController;

/// Pooled; resets itself in OnAdd.
class SpineComponent : public EntityComponentOf<EntityComponentIds::Spine> {
public:
    /// The controller, or null.
    SkeletonController* Skeleton() const;
    // PENDING: the skeleton controller and the animation state it drives.
};
