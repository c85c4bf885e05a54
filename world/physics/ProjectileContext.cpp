// ProjectileContext: projectiles.
#include "world/physics/ProjectileContext.h"

#include "world/battle/SkillContext.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"

Entity* ProjectileContext::CreateProjectile(int32_t projectileId, uint32_t parentGuid, uint32_t targetGuid,
                                            int32_t level, uint32_t skillGuid) {
    (void)projectileId;
    (void)parentGuid;
    (void)targetGuid;
    (void)level;
    (void)skillGuid;
    // PENDING: build the projectile of the row at the parent's "fire" bone, with its info SkillGuid set and
    // registered with the skill context.
    return nullptr;
}

void ProjectileContext::DestroyProjectile(Entity& entity) {
    Contexts().Skill().RemoveEntity(entity);
    // PENDING: return its rendered object to the projectile pool and forget it.
    DestroyEntity(entity.Guid());
}
