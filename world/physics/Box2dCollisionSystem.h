// Box2dCollisionSystem: syncs bodies to positions, steps the physics and raises the collision events
// (system slot Box2dCollision).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "world/ecs/RowListSystem.h"
#include "world/physics/ColliderTag.h"

namespace engine {
class PhysicsWorld;
}
class Box2DComponent;
class TransformComponent;

/// A listed entity's body and place: both are the collision system's trigger components.
struct SyncedBody {
    Box2DComponent* body;
    const TransformComponent* transform;
};

/// Owns its world's physics world (one per game world, from Initialize to Clear) and every collider tag. Each
/// tick it copies each entity's position into its body, steps once, and turns the engine's reports into
/// CollisionEvent (a HIT shape began to overlap), DetectCollisionEvent (a DETECT shape did) and EndCollisionEvent
/// (a HIT shape stopped). The events are raised inside the step, so their observers run in this system's turn of
/// the tick; whatever they make, remove or switch in the physics world is applied by the engine after the step's
/// reports, and a tag stays valid until no report can name its shape any more.
class Box2dCollisionSystem : public RowListSystem<SyncedBody>,
                             private engine::BeginOverlapListener,
                             private engine::EndOverlapListener {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Box2dCollision;

    Box2dCollisionSystem();
    ~Box2dCollisionSystem() override;

    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// A new physics world without gravity, then the reactive set-up (bodies for the entities already there).
    void Initialize(EcsContexts& contexts) override;
    /// Makes the entity's body (user data = its guid), places it at the transform's position and puts it on its
    /// team's side.
    void OnAddEntity(Entity& entity) override;
    /// Removes the entity's body and its shapes.
    void OnRemoveEntity(Entity& entity) override;
    /// Syncs every body in the order the entities joined, then steps once.
    void Execute(const std::vector<Entity*>& entities) override;
    /// Room for `entities` bodies and two shapes on each (its own collider and a search range), and their tags.
    void Reserve(size_t entities) override;
    /// Drops the physics world and forgets every entity.
    void Clear() override;
    /// The live physics world, or null once cleared.
    engine::PhysicsWorld* GetPhysicsWorld() const { return _physicsWorld.get(); }

    /// The begin rule for own shape A and other shape B: nothing for the same entity, for a DETECT B, or for a B
    /// whose category is outside A's mask; otherwise a collision (A HIT) or detection (A DETECT) event.
    bool OnCollisionEvent(engine::ShapeId own, engine::ShapeId other);
    /// The end rule for the pair in the engine's order.
    void OnEndCollisionEvent(engine::ShapeId first, engine::ShapeId second);

private:
    friend class Box2DComponent;
    void OnBeginOverlap(engine::PhysicsWorld& world, engine::ShapeId own, engine::ShapeId other) override;
    void OnEndOverlap(engine::PhysicsWorld& world, engine::ShapeId first, engine::ShapeId second) override;
    /// One body's sync through the pass's view of the physics world's bodies.
    template <class Followers>
    static void Sync(const Followers& world, Box2DComponent* component, const TransformComponent* transform);
    void RemoveBody(Box2DComponent& component);
    ColliderTag* TakeTag(uint32_t entityGuid, COLLIDER_TYPE type, bool isDetectCollision);
    /// A shape's tag is given back once no report can name it: at once outside the engine's reports, else after
    /// the current step.
    void ReleaseTag(ColliderTag* tag);
    void ReleaseRetiredTags();
    engine::BeginOverlapListener* BeginListener() { return this; }

    /// The rows let the sync read each body and place without looking them up.
    SyncedBody MakeRow(Entity& entity) override;

    std::unique_ptr<engine::PhysicsWorld> _physicsWorld;
    std::vector<std::unique_ptr<ColliderTag>> _tags;
    std::vector<ColliderTag*> _freeTags;
    std::vector<ColliderTag*> _retiredTags;
};
