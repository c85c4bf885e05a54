// Box2DComponent: shapes on the entity's body.
#include "world/physics/Box2DComponent.h"

engine::ShapeId Box2DComponent::AddCircleCollider(ENTITY_TYPE category, COLLIDER_TYPE type, float radius,
                                                  float offsetX, float offsetY,
                                                  std::span<const ENTITY_TYPE> colliderTargets,
                                                  bool isDetectCollision) {
    (void)category;
    (void)type;
    (void)radius;
    (void)offsetX;
    (void)offsetY;
    (void)colliderTargets;
    (void)isDetectCollision;
    // PENDING: attach the sensor circle with its category, mask, tag and begin-overlap handler to the body.
    return {};
}

void Box2DComponent::RemoveCollider(engine::ShapeId shape) {
    (void)shape;
    // PENDING: destroy the shape when it belongs to this body.
}
