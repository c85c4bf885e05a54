// ProjectileContext: the projectile factory of a battle world.
#pragma once

#include <cstdint>

#include "world/ecs/BaseContext.h"

class Entity;

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class ProjectileContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// A projectile of that row launched by `parentGuid`, tied to the skill instance `skillGuid`; `targetGuid` is
    /// accepted and not used (a projectile finds its targets by overlap). nullptr when it cannot be built.
    Entity* CreateProjectile(int32_t projectileId, uint32_t parentGuid, uint32_t targetGuid, int32_t level,
                             uint32_t skillGuid);
    /// Unregisters the projectile from its skill instance and destroys it.
    void DestroyProjectile(Entity& entity);
};
