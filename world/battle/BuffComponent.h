// BuffComponent: the buffs on an actor.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class BuffComponent : public EntityComponentOf<EntityComponentIds::Buff> {
    // PENDING: the passive list, the buff list, the buffs by type, and ClearBuff on removal.
};
