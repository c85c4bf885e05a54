// GrabComponent: a pull toward a grabbing actor.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class GrabComponent : public EntityComponentOf<EntityComponentIds::Grab> {
    // PENDING: the puller, speed and end tick.
};
