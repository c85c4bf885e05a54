// TownMoveComponent: town walking: direction, speed and target position.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class TownMoveComponent : public EntityComponentOf<EntityComponentIds::TownMove> {
    // PENDING: the town direction, speed, target position and target NPC.
};
