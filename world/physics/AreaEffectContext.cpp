// AreaEffectContext: area effects.
#include "world/physics/AreaEffectContext.h"

#include "world/battle/SkillContext.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"

Entity* AreaEffectContext::CreateAreaEffect(int32_t areaEffectId, uint32_t parentGuid, int32_t level,
                                            uint32_t skillGuid) {
    (void)areaEffectId;
    (void)parentGuid;
    (void)level;
    (void)skillGuid;
    // PENDING: build the area effect of the row in front of the parent, with its info SkillGuid set and
    // registered with the skill context.
    return nullptr;
}

void AreaEffectContext::CreateMultipleAreaEffect(int32_t areaEffectId, uint32_t parentGuid,
                                                 const EffectTable_EffectData& effectData, int32_t level,
                                                 uint32_t skillGuid) {
    (void)areaEffectId;
    (void)parentGuid;
    (void)effectData;
    (void)level;
    (void)skillGuid;
    // PENDING: the row of loop_count area effects, index 0 at once and index i after i x loop_delay_ratio.
}

void AreaEffectContext::DestroyAreaEffect(Entity& entity) {
    Contexts().Skill().RemoveEntity(entity);
    // PENDING: return its rendered object to the area-effect pool and forget it.
    DestroyEntity(entity.Guid());
}
