// LifeTimeComponent: the ticks an actor lives before it dies on its own.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class LifeTimeComponent : public EntityComponentOf<EntityComponentIds::LifeTime> {
    // PENDING: the life-time ticks and their countdown.
};
