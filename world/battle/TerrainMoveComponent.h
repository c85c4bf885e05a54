// TerrainMoveComponent: walking on the battle line: direction, speed and pause counters.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class TerrainMoveComponent : public EntityComponentOf<EntityComponentIds::TerrainMove> {
    // PENDING: the direction, speed ratio, carried remainder and the nine pause counters.
};
