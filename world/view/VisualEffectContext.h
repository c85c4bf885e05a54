// VisualEffectContext: the visual-effect factory of a world (effect groups, their items and sounds).
#pragma once

#include <cstdint>

#include "world/ecs/BaseContext.h"

class Entity;

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class VisualEffectContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// The group of visual effects (and effect sounds) of that table row on the entity `parentGuid`, played at
    /// `speedRatio` (1/10000, 10000 normal); the group entity.
    Entity* CreateVisualEffectGroup(int32_t effectGroupIdx, uint32_t parentGuid, int32_t speedRatio) {
        (void)effectGroupIdx;
        (void)parentGuid;
        (void)speedRatio;
        return nullptr; // PENDING: the group entity and one item entity per item row, placed after their delays.
    }
};
