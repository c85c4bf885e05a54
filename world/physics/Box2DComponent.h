// Box2DComponent: an entity's physics body and its circle shapes.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class Box2DComponent : public EntityComponentOf<EntityComponentIds::Box2D> {
    // PENDING: the physics body, its shapes and their collider tags.
};
