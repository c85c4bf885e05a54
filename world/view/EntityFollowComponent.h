// EntityFollowComponent: following another entity's position.
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponent.h"
#include "world/math/Vector2Int.h"

/// Pooled; resets itself in OnAdd.
class EntityFollowComponent : public EntityComponentOf<EntityComponentIds::EntityFollow> {
public:
    /// The followed entity (0xFFFFFFFF for none).
    uint32_t FollowEntityGuid = 0xFFFFFFFFu;
    /// World units from the followed entity's body centre.
    Vector2Int FollowOffset{};
    bool IsFollowAngle = false;
    /// Set by the pet factory; nothing reads it.
    bool IsFollowDirection = false;

    void OnAdd() override {
        FollowEntityGuid = 0xFFFFFFFFu;
        FollowOffset = {};
        IsFollowAngle = false;
        IsFollowDirection = false;
    }
};
