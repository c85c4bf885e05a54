// Box2DComponent: an entity's physics body and its circle shapes.
#pragma once

#include <span>

#include "engine/physics/PhysicsTypes.h"
#include "world/actors/ActorTypes.h"
#include "world/ecs/EntityComponent.h"
#include "world/physics/ColliderTag.h"

/// Pooled; resets itself in OnAdd.
class Box2DComponent : public EntityComponentOf<EntityComponentIds::Box2D> {
public:
    /// A circle of `radius` at the offset on the body, in the category of `category`, colliding with the listed
    /// entity types (all when none); a null shape when the radius is not positive.
    engine::ShapeId AddCircleCollider(ENTITY_TYPE category, COLLIDER_TYPE type, float radius, float offsetX,
                                      float offsetY, std::span<const ENTITY_TYPE> colliderTargets,
                                      bool isDetectCollision);
    /// Destroys that shape when it belongs to this body.
    void RemoveCollider(engine::ShapeId shape);
    // PENDING: the physics body, its shapes and their collider tags.
};
