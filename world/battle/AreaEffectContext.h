// AreaEffectContext: the area-effect factory of a battle world.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/BaseContext.h"
#include "world/entity/ActorTypes.h"
#include "world/math/Vector2Int.h"

class Entity;
struct AreaEffectTable_AreaEffectData;
struct EffectTable_EffectData;

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class AreaEffectContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// One area effect of that row in front of `parentGuid`, tied to the skill instance `skillGuid`. The row, the
    /// caster and the template are found first: on a miss nothing is made (logged) and nullptr comes back.
    Entity* CreateAreaEffect(int32_t areaEffectId, uint32_t parentGuid, int32_t level, uint32_t skillGuid);
    /// A row of the effect row's loop_count area effects along the caster's facing at the call, member i after
    /// i x loop_delay_ratio.
    void CreateMultipleAreaEffect(int32_t areaEffectId, uint32_t parentGuid, const EffectTable_EffectData& effectData,
                                  int32_t level, uint32_t skillGuid);
    /// One member of a row: made as above, then placed from `start` along `direction`.
    Entity* CreateAreaEffect(int32_t areaEffectId, uint32_t parentGuid, const AreaEffectTable_AreaEffectData& row,
                             Vector2Int start, DIRECTION_TYPE direction, int32_t loopIndex, int32_t level,
                             uint32_t skillGuid);
    /// DestroyAreaEffect after `delayTick` ticks.
    void DelayDestroyAreaEffect(Entity& entity, int32_t delayTick);
    /// Unregisters the area effect from its skill instance, returns its object and destroys it.
    void DestroyAreaEffect(Entity& entity);
    void Clear() override;

    const std::vector<Entity*>& GetAreaEffects() const { return _areaEffects; }

private:
    std::vector<Entity*> _areaEffects;
    /// Numbers the delayed members of rows, so rows cast together never share a pending entry.
    uint32_t _memberSerial = 0;
};
