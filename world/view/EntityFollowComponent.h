// EntityFollowComponent: following another entity's position.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class EntityFollowComponent : public EntityComponentOf<EntityComponentIds::EntityFollow> {
    // PENDING: the followed entity and the offset.
};
