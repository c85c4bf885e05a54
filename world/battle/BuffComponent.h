// BuffComponent: the buffs on an actor.
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponent.h"

class BaseBuff;
struct SkillNode;

/// Pooled; resets itself in OnAdd.
class BuffComponent : public EntityComponentOf<EntityComponentIds::Buff> {
public:
    /// A buff of the node's effect row cast by `castingGUID` at `buffLevel`, tied to the skill instance
    /// `skillGuid`; nullptr for an instant buff or a buff type without a class.
    BaseBuff* AddBuff(uint32_t castingGUID, const SkillNode& skillNode, int32_t buffLevel, uint32_t skillGuid,
                      bool isPassive);
    /// AddBuff as a passive buff (it stays until removed as such).
    BaseBuff* AddPassiveBuff(uint32_t castingGUID, const SkillNode& skillNode, int32_t buffLevel, uint32_t skillGuid);
    /// Ends a live buff that is not passive; false (nothing done) otherwise.
    bool RemoveBuff(BaseBuff* buff);
    // PENDING: the passive list, the buff list, the buffs by type, and ClearBuff on removal.
};
