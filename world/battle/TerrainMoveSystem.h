// TerrainMoveSystem: walks actors on the battle line, stopping at the front-line enemy (system slot TerrainMove).
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/RowListSystem.h"

class TerrainMoveComponent;
class TransformComponent;

/// A listed actor's walk and place: both are the system's trigger components.
struct TerrainWalker {
    TerrainMoveComponent* move;
    TransformComponent* transform;
};

/// Each tick an actor moves first and stops after the step that brought it into contact with its front-line
/// enemy; it walks on from the first tick at which the contact is gone and no other pause remains.
class TerrainMoveSystem : public RowListSystem<TerrainWalker> {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::TerrainMove;
    /// A right-walking actor keeps this much more room before its enemy's front line.
    static constexpr int32_t RightCollisionMargin = 110;

    EntitySystemIds GetSystemId() const override { return SystemId; }
    void Execute(const std::vector<Entity*>& entities) override;
    /// One tick of one actor's walk.
    void Move(Entity& entity);
    /// Whether the actor touches its front-line enemy (a right-walker 110 units early); false without a valid
    /// front-line enemy.
    static bool CheckCollision(const Entity& entity);
    /// The free room before the front-line enemy's front line; 0 without a valid front-line enemy.
    static int32_t CalculateFrontDistance(const Entity& entity);

    /// The front-line enemy a pass's contact tests last looked up (kept for the length of one pass).
    struct EnemyFront;

private:
    TerrainWalker MakeRow(Entity& entity) override;
    static void Walk(Entity& entity, TerrainMoveComponent& move, TransformComponent& transform, EnemyFront& front);
};
