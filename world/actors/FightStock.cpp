// FightStock: the pools a fight draws on, sized from its fighters.
#include "world/actors/FightStock.h"

#include "world/battle/SkillActiveComponent.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/WorldPool.h"
#include "world/view/VisualEffectContext.h"

void ReserveFightStock(EcsContexts& contexts, size_t fighters) {
    if (fighters == 0) return;
    contexts.VisualEffect().ReserveHitEffects(fighters);
    contexts.Pool().Reserve<SkillActiveComponent>(fighters);
}
