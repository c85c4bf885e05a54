// Box2DComponent: an entity's physics body and its circle shapes.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "world/ecs/EntityComponent.h"
#include "world/entity/ActorTypes.h"
#include "world/math/Vector2Int.h"
#include "world/physics/ColliderTag.h"

class Box2dCollisionSystem;

/// Pooled. The body is made by the world's collision system once the entity holds both this component and a
/// transform (so add this one after the transform), and removed by it when either goes; the body and its shapes
/// belong to the system's physics world. Every shape is a sensor circle in world units taken one to one.
class alignas(64) Box2DComponent : public EntityComponentOf<EntityComponentIds::Box2D> {
    // The fields the sync reads of every body each tick, from PhysicsBody to the angle cache, fill the object's
    // second cache line and nothing else does (packed after the base, they crossed into a third in most bodies):
    // the shape list, read only when shapes come and go, fills the first line behind the base, the system's
    // pointer goes last.
    std::vector<std::pair<engine::ShapeId, ColliderTag*>> _shapes;

public:
    /// The mask of a shape given no target list: every category.
    static constexpr uint32_t AllCategories = 0x7FFFFFFFu;

    /// The entity's body (null before the system made it or after it removed it).
    engine::BodyId PhysicsBody;
    /// Positions of the previous and of the last sync with the transform.
    Vector2Int PrevPosition;
    Vector2Int Position;
    DIRECTION_TYPE Direction = DIRECTION_TYPE::RIGHT;
    /// Rotation of the body in whole degrees (negated when facing left).
    float Angle = 0;

    /// A circle of `radius` centred at the offset, in the category of `category`, colliding with the categories
    /// of `colliderTargets` (their OR); the new shape, or a null one when the radius is not positive or there is
    /// no body yet.
    engine::ShapeId AddCircleCollider(ENTITY_TYPE category, COLLIDER_TYPE type, float radius, float offsetX,
                                      float offsetY, std::span<const ENTITY_TYPE> colliderTargets,
                                      bool isDetectCollision);
    /// The same colliding with every category.
    engine::ShapeId AddCircleCollider(ENTITY_TYPE category, COLLIDER_TYPE type, float radius, float offsetX,
                                      float offsetY, bool isDetectCollision);
    /// The first form for a shape that only ever counts the bodies of `targetTeam`: the physics world never pairs
    /// it with a body of another team or of none, so no begin or end is reported for such a pair.
    engine::ShapeId AddCircleCollider(ENTITY_TYPE category, COLLIDER_TYPE type, float radius, float offsetX,
                                      float offsetY, std::span<const ENTITY_TYPE> colliderTargets,
                                      bool isDetectCollision, TEAM_TYPE targetTeam);
    /// Destroys the shape when it belongs to this body; otherwise nothing.
    void RemoveCollider(engine::ShapeId shape);
    /// Switches one of this body's shapes on or off, keeping it (engine::PhysicsWorld::SetShapeEnabled); false,
    /// nothing changed, when the shape is not this body's now.
    bool SetColliderEnabled(engine::ShapeId shape, bool enabled);
    /// Switches the body's part in overlaps: disabling ends its overlaps at once, enabling wakes it and makes every
    /// overlap that holds at the next step a new begin. Nothing without a body.
    void SetEnable(bool enable) override;
    /// Puts the body on the team's side (what shapes made for a target team pair by), from the next step on; the
    /// entity's TeamComponent keeps it in step. Nothing without a body.
    void SetSide(TEAM_TYPE team);
    /// Takes the body off every side (its entity has no team). Nothing without a body.
    void ClearSide();
    /// The physics world's side of a team; 0 stands for no team.
    static uint32_t TeamSide(TEAM_TYPE team) { return static_cast<uint32_t>(team) + 1; }
    /// Previous and current position become `position`; the body is placed there.
    void InitPosition(Vector2Int position);
    /// Copy the transform's position every tick (true by default), and its facing and angle too.
    void SetSyncTransform(bool sync) { _isSyncTransform = sync; }
    bool IsSyncTransform() const { return _isSyncTransform; }
    void SetSyncAngle(bool sync) { _isSyncAngle = sync; }
    bool IsSyncAngle() const { return _isSyncAngle; }
    /// Let an unmoved body sleep (true by default; every factory turns it off).
    void SetAutoSleeping(bool autoSleeping) { _isAutoSleeping = autoSleeping; }
    bool IsAutoSleeping() const { return _isAutoSleeping; }
    /// The shapes attached now, in the order they were added.
    const std::vector<std::pair<engine::ShapeId, ColliderTag*>>& Shapes() const { return _shapes; }

    /// 2 to the power of the entity type's value.
    static uint32_t EntityCategoryToColliderCategory(ENTITY_TYPE type);
    /// The OR of the categories of `types`.
    static uint32_t GetTargetCategory(std::span<const ENTITY_TYPE> types);

    /// Positions (0, 0), angle 0, both syncs and auto-sleep on.
    void OnAdd() override;
    void Reuse() override;

private:
    friend class Box2dCollisionSystem;
    /// The sync's last angle roundings and what they were worked out from: an actor's angle seldom changes, and
    /// rounding it afresh for every body every tick was a good part of the sync.
    class AngleCache {
    public:
        /// Angle in whole degrees for a transform facing `direction` at `transformAngle` (negated facing left).
        float Degrees(DIRECTION_TYPE direction, float transformAngle);
        /// `degrees` in radians rounded to four places, as the body is placed.
        float Radians(float degrees);

    private:
        DIRECTION_TYPE _direction = DIRECTION_TYPE::RIGHT;
        float _transformAngle = 0;
        float _degrees = 0;
        float _radiansOf = 0;
        float _radians = 0;
        bool _hasDegrees = false;
        bool _hasRadians = false;
    };

    engine::ShapeId AddCircle(ENTITY_TYPE category, COLLIDER_TYPE type, float radius, float offsetX, float offsetY,
                              uint32_t mask, bool isDetectCollision, uint32_t targetSide);
    void PlaceOnSide(uint32_t side);

    bool _isSyncTransform = true;
    bool _isSyncAngle = true;
    bool _isAutoSleeping = true;
    AngleCache _angleCache;
    /// The system whose world holds the body (the collision handler of every shape); set with the body.
    Box2dCollisionSystem* _collisionDelegate = nullptr;
};
