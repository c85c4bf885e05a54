// AreaEffectContext: the area-effect factory of a battle world.
#pragma once

#include <cstdint>

#include "world/ecs/BaseContext.h"

class Entity;
struct EffectTable_EffectData;

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class AreaEffectContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// One area effect of that row in front of `parentGuid`, tied to the skill instance `skillGuid`; nullptr when
    /// it cannot be built.
    Entity* CreateAreaEffect(int32_t areaEffectId, uint32_t parentGuid, int32_t level, uint32_t skillGuid);
    /// A row of the effect row's loop_count area effects along the caster's facing, one per loop delay.
    void CreateMultipleAreaEffect(int32_t areaEffectId, uint32_t parentGuid, const EffectTable_EffectData& effectData,
                                  int32_t level, uint32_t skillGuid);
    /// Unregisters the area effect from its skill instance and destroys it.
    void DestroyAreaEffect(Entity& entity);
};
