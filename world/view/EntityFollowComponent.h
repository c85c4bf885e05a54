// EntityFollowComponent: following another entity's position.
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponent.h"
#include "world/math/Vector2Int.h"

/// Pooled; resets itself in OnAdd.
class EntityFollowComponent : public EntityComponentOf<EntityComponentIds::EntityFollow> {
public:
    uint32_t FollowEntityGuid = 0xFFFFFFFFu;
    /// Added to the followed entity's centre, world units.
    Vector2Int FollowOffset;
    bool IsFollowAngle = false;
    /// Set by the pet factory; not read.
    bool IsFollowDirection = false;

    void OnAdd() override {
        FollowEntityGuid = 0xFFFFFFFFu;
        FollowOffset = {};
        IsFollowAngle = false;
        IsFollowDirection = false;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }
};
