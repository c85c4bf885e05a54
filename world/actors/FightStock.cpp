// FightStock: the pools a fight draws on, sized from its fighters.
#include "world/actors/FightStock.h"

#include "core/audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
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
    // of entities are sized for that many, and the delayed actions for one pending on each.
    const size_t entities = contexts.GetEntities().GetEntityCount() + contexts.Pool().FreeCount<Entity>() +
                            contexts.Pool().SpareCount<Entity>();
    contexts.ReserveEntities(entities);
    DelayActionManager::Instance().Reserve(entities);
    // Every fighter's skill sound and hit sound overlapping on the effect channel.
    if (SoundManager::IsNull()) return;
    if (engine::AudioSource* channel = SoundManager::Instance().EffectChannel()) channel->ReserveOneShots(fighters * 2);
}
