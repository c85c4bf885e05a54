// BoneFollowComponent: following a bone of the owner's skeleton.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class BoneFollowComponent : public EntityComponentOf<EntityComponentIds::BoneFollow> {
    // PENDING: the owner's bone and the offset.
};
