// AreaEffectComponent: an area effect's row, target rule and update timing.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class AreaEffectComponent : public EntityComponentOf<EntityComponentIds::AreaEffect> {
    // PENDING: the area effect's row, targets, update delay and count.
};
