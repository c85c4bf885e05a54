// MonsterContext: monsters.
#include "world/actors/MonsterContext.h"

#include "world/battle/SkillContext.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"

Entity* MonsterContext::CreateMonster(int32_t actorId, int32_t level, uint32_t parentGuid, uint32_t skillGuid) {
    (void)actorId;
    (void)level;
    (void)parentGuid;
    (void)skillGuid;
    // PENDING: build the monster of the actor row (components, stats, skills, states, body), owned by the parent,
    // with its info SkillGuid set and registered with the skill context.
    return nullptr;
}

void MonsterContext::DestroyMonster(Entity& entity) {
    Contexts().Skill().RemoveEntity(entity);
    // PENDING: raise UiRemoveHudEvent with its guid, return its scene object to the actor pool and forget it.
    DestroyEntity(entity.Guid());
}
