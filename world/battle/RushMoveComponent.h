// RushMoveComponent: a rush move along the rush path.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class RushMoveComponent : public EntityComponentOf<EntityComponentIds::RushMove> {
    // PENDING: the start position, distance, tick count and caught enemies.
};
