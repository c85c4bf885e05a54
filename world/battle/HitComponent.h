// HitComponent: a running hit reaction.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class HitComponent : public EntityComponentOf<EntityComponentIds::Hit> {
    // PENDING: the shake ticks and the tint flash.
};
