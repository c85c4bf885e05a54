// FightStock: the pools a fight draws on, sized from its fighters.
#include "world/actors/FightStock.h"

#include "world/battle/SkillActiveComponent.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/WorldPool.h"
#include "world/view/VisualEffectContext.h"

void ReserveFightStock(EcsContexts& contexts, size_t fighters) {
    if (fighters == 0) return;
    contexts.VisualEffect().ReserveHitEffects(fighters);
    contexts.Pool().Reserve<SkillActiveComponent>(fighters);
    // Every entity the fight can hold at once: those alive now and those the pool keeps ready. The world's lists
    // of entities (and the delayed actions, at most one pending per entity in a fight) are sized for that many.
    const size_t entities = contexts.GetEntities().GetEntityCount() + contexts.Pool().FreeCount<Entity>() +
                            contexts.Pool().SpareCount<Entity>();
    contexts.ReserveEntities(entities);
    DelayActionManager::Instance().Reserve(entities);
}
