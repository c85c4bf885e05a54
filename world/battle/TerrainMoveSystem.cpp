// TerrainMoveSystem: the walk with its carried remainder and the front-line contact test.
#include "world/battle/TerrainMoveSystem.h"

#include <algorithm>
#include <limits>

#include "world/battle/BattleTargetComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/ecs/Entity.h"
#include "world/entity/TransformComponent.h"
#include "world/physics/TeamComponent.h"

/// What the contact test reads of the last front-line enemy it met. Walkers next to each other in the list mostly
/// face the same enemy (their enemy team's front actor), and nothing a walk does changes which actor that is,
/// whether its front line is valid or its radius; only its place can change (it may walk itself), so that is read
/// afresh through its transform.
struct TerrainMoveSystem::EnemyFront {
    const Entity* enemy = nullptr;
    const TransformComponent* transform = nullptr;
    int64_t radius = 0;
};

namespace {

using Pause = TerrainMoveComponent::PAUSE_TYPE;
using EnemyFront = TerrainMoveSystem::EnemyFront;

// Moves an actor by its speed plus the fraction left from the last tick, then tests for contact
// with the front-line enemy and pauses the walk if there is one. A later tick lifts that pause
// once the test fails, while other pauses are left to whoever set them. The contact test and the
// distance both read one FrontLine snapshot; sums are made in 64 bits and clamped on the way back
// to 32.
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

// Inlined: every walker asks it once or twice a tick, and a call per ask was a fair part of the walk. `front` is
// the enemy met last, whose look-ups are taken again only for another enemy.
[[gnu::always_inline]] inline bool FindFrontLine(const Entity& entity, const TerrainMoveComponent& move,
                                                 const TransformComponent& transform, EnemyFront& front,
                                                 FrontLine& out) {
    const auto* target = entity.GetComponent<BattleTargetComponent>();
    const auto* team = entity.GetComponent<TeamComponent>();
    if (!target || !team) return false;
    const Entity* enemy = target->FindFrontlineBattleTarget(team->EnemyTeam);
    if (!enemy) return false;
    if (enemy != front.enemy) {
        const auto* enemyTarget = enemy->GetComponent<BattleTargetComponent>();
        const auto* enemyTransform = enemy->GetComponent<TransformComponent>();
        front.enemy = enemy;
        front.transform = enemyTarget && enemyTarget->IsValid ? enemyTransform : nullptr;
        front.radius = front.transform ? enemyTarget->RadiusSize : 0;
    }
    if (!front.transform) return false;
    out.x = transform.Position().x;
    out.radius = target->RadiusSize;
    out.enemyX = front.transform->Position().x;
    out.enemyRadius = front.radius;
    out.direction = move.Direction;
    return true;
}

bool FindFrontLine(const Entity& entity, FrontLine& out) {
    const auto* move = entity.GetComponent<TerrainMoveComponent>();
    const auto* transform = entity.GetComponent<TransformComponent>();
    EnemyFront front;
    return move && transform && FindFrontLine(entity, *move, *transform, front, out);
}

bool Touches(const FrontLine& f) {
    if (f.direction == DIRECTION_TYPE::RIGHT)
        return f.x + f.radius + TerrainMoveSystem::RightCollisionMargin > f.enemyX - f.enemyRadius;
    return f.x - f.radius < f.enemyX + f.enemyRadius;
}

[[gnu::always_inline]] inline bool Touches(const Entity& entity, const TerrainMoveComponent& move,
                                           const TransformComponent& transform, EnemyFront& front) {
    FrontLine f;
    return FindFrontLine(entity, move, transform, front, f) && Touches(f);
}

} // namespace

bool TerrainMoveSystem::CheckCollision(const Entity& entity) {
    FrontLine f;
    return FindFrontLine(entity, f) && Touches(f);
}

int32_t TerrainMoveSystem::CalculateFrontDistance(const Entity& entity) {
    FrontLine f;
    if (!FindFrontLine(entity, f)) return 0;
    // The margin of 110 is not taken off here: the same figures give 300 - 50 - 100 - 50 = 100.
    // Overlapping actors get a negative distance.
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
    // A walk changes nothing but the walker's own place and pauses, so nobody joins or leaves during the pass,
    // and the front-line enemy each walker meets stays the same actor throughout.
    Entity* const* listed = entities.data();
    const TerrainWalker* rows = _rows.data();
    const size_t count = _rows.size();
    EnemyFront front;
    for (size_t i = 0; i < count; ++i) Walk(*listed[i], *rows[i].move, *rows[i].transform, front);
}

void TerrainMoveSystem::Move(Entity& entity) {
    auto* move = entity.GetComponent<TerrainMoveComponent>();
    auto* transform = entity.GetComponent<TransformComponent>();
    EnemyFront front;
    if (move && transform) Walk(entity, *move, *transform, front);
}

void TerrainMoveSystem::Walk(Entity& entity, TerrainMoveComponent& move, TransformComponent& transform,
                             EnemyFront& front) {
    if (!move.IsMoveable()) {
        if (!move.CheckPause(Pause::COLLISION_ENEMY) || Touches(entity, move, transform, front)) return;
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
    if (Touches(entity, move, transform, front)) move.Pause(Pause::COLLISION_ENEMY);
}
