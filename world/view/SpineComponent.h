// SpineComponent: the skeleton controller of an entity's scene object.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class SpineComponent : public EntityComponentOf<EntityComponentIds::Spine> {
    // PENDING: the skeleton controller and the animation state it drives.
};
