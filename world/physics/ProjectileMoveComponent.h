// ProjectileMoveComponent: a projectile's flight.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class ProjectileMoveComponent : public EntityComponentOf<EntityComponentIds::ProjectileMove> {
    // PENDING: the flight kind, speed, carried remainder and distance.
};
