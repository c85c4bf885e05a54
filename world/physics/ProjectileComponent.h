// ProjectileComponent: a projectile's row, hit list and action count.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class ProjectileComponent : public EntityComponentOf<EntityComponentIds::Projectile> {
    // PENDING: the projectile's row, its hit targets and its action count.
};
