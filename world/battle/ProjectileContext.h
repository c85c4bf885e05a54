// ProjectileContext: the projectile factory of a battle world.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/BaseContext.h"

class Entity;

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class ProjectileContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// A projectile of that row launched from the fire bone of `parentGuid` in its facing, tied to the skill
    /// instance `skillGuid`; `targetGuid` is accepted and not used (a projectile finds its targets by overlap).
    /// The row, the parent and the template are found first: on a miss nothing is made (logged) and nullptr
    /// comes back.
    Entity* CreateProjectile(int32_t projectileId, uint32_t parentGuid, uint32_t targetGuid, int32_t level,
                             uint32_t skillGuid);
    /// Unregisters the projectile from its skill instance, returns its object and destroys it.
    void DestroyProjectile(Entity& entity);
    void Clear() override;

    const std::vector<Entity*>& GetProjectiles() const { return _projectiles; }

private:
    std::vector<Entity*> _projectiles;
};
