// TerrainMoveSystem: the walk with its carried remainder and the front-line contact test.
#include "world/battle/TerrainMoveSystem.h"

#include <algorithm>
#include <limits>

#include "world/battle/BattleTargetComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/ecs/Entity.h"
#include "world/entity/TransformComponent.h"
#include "world/physics/TeamComponent.h"

namespace {

using Pause = TerrainMoveComponent::PAUSE_TYPE;

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// The actor's and its front-line enemy's x and radius, when both can be read.
struct FrontLine {
    int64_t x = 0;
    int64_t radius = 0;
    int64_t enemyX = 0;
    int64_t enemyRadius = 0;
    DIRECTION_TYPE direction = DIRECTION_TYPE::RIGHT;
};

bool FindFrontLine(const Entity& entity, const TerrainMoveComponent& move, const TransformComponent& transform,
                   FrontLine& out) {
    auto* target = entity.GetComponent<BattleTargetComponent>();
    const auto* team = entity.GetComponent<TeamComponent>();
    if (!target || !team) return false;
    const Entity* enemy = target->FindFrontlineBattleTarget(team->EnemyTeam);
    if (!enemy) return false;
    const auto* enemyTarget = enemy->GetComponent<BattleTargetComponent>();
    const auto* enemyTransform = enemy->GetComponent<TransformComponent>();
    if (!enemyTarget || !enemyTarget->IsValid || !enemyTransform) return false;
    out.x = transform.Position().x;
    out.radius = target->RadiusSize;
    out.enemyX = enemyTransform->Position().x;
    out.enemyRadius = enemyTarget->RadiusSize;
    out.direction = move.Direction;
    return true;
}

bool FindFrontLine(const Entity& entity, FrontLine& out) {
    const auto* move = entity.GetComponent<TerrainMoveComponent>();
    const auto* transform = entity.GetComponent<TransformComponent>();
    return move && transform && FindFrontLine(entity, *move, *transform, out);
}

bool Touches(const FrontLine& f) {
    if (f.direction == DIRECTION_TYPE::RIGHT)
        return f.x + f.radius + TerrainMoveSystem::RightCollisionMargin > f.enemyX - f.enemyRadius;
    return f.x - f.radius < f.enemyX + f.enemyRadius;
}

bool Touches(const Entity& entity, const TerrainMoveComponent& move, const TransformComponent& transform) {
    FrontLine f;
    return FindFrontLine(entity, move, transform, f) && Touches(f);
}

} // namespace

bool TerrainMoveSystem::CheckCollision(const Entity& entity) {
    FrontLine f;
    return FindFrontLine(entity, f) && Touches(f);
}

int32_t TerrainMoveSystem::CalculateFrontDistance(const Entity& entity) {
    FrontLine f;
    if (!FindFrontLine(entity, f)) return 0;
    if (f.direction == DIRECTION_TYPE::RIGHT) return Clamp32(f.enemyX - f.enemyRadius - f.x - f.radius);
    return Clamp32(f.x - f.radius - f.enemyX - f.enemyRadius);
}

TerrainWalker TerrainMoveSystem::MakeRow(Entity& entity) {
    return {entity.GetComponent<TerrainMoveComponent>(), entity.GetComponent<TransformComponent>()};
}

void TerrainMoveSystem::Execute(const std::vector<Entity*>& entities) {
    if (&entities != &GetEntities()) {
        for (size_t i = 0; i < entities.size(); ++i) Move(*entities[i]);
        return;
    }
    // A walk changes nothing but the walker's own place and pauses, so nobody joins or leaves during the pass.
    for (size_t i = 0; i < _rows.size(); ++i) Walk(*entities[i], *_rows[i].move, *_rows[i].transform);
}

void TerrainMoveSystem::Move(Entity& entity) {
    auto* move = entity.GetComponent<TerrainMoveComponent>();
    auto* transform = entity.GetComponent<TransformComponent>();
    if (move && transform) Walk(entity, *move, *transform);
}

void TerrainMoveSystem::Walk(Entity& entity, TerrainMoveComponent& move, TransformComponent& transform) {
    if (!move.IsMoveable()) {
        if (!move.CheckPause(Pause::COLLISION_ENEMY) || Touches(entity, move, transform)) return;
        move.Play(Pause::COLLISION_ENEMY);
        if (!move.IsMoveable()) return;
    }
    if (move.SpeedRatio <= 0) return;
    const int64_t speed = move.Direction == DIRECTION_TYPE::RIGHT ? move.SpeedRatio : -int64_t{move.SpeedRatio};
    const int64_t step = int64_t{move.MoveDeltaRatio} + speed;
    // The remainder keeps the sign of the step, the whole units truncate toward zero.
    move.MoveDeltaRatio = static_cast<int32_t>(step % 10000);
    const Vector2Int position = transform.Position();
    transform.SetPosition(Clamp32(int64_t{position.x} + step / 10000), position.y);
    if (Touches(entity, move, transform)) move.Pause(Pause::COLLISION_ENEMY);
}
