// KnockbackSystem: stepping the path curve and the removal after the pass.
#include "world/battle/KnockbackSystem.h"

#include <algorithm>
#include <limits>

#include "core/math/CustomMath.h"
#include "world/battle/KnockbackComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/entity/TransformComponent.h"

namespace {
using Pause = TerrainMoveComponent::PAUSE_TYPE;
// Moves each knocked-back actor along a curve, one path point a tick. A point is scaled by the
// knockback value, the difference from the previous scaled point becomes the move, and the point
// is stored for the next tick. Actors whose path is used up are collected by guid during the pass
// and lose their component after it, which releases the walk pause taken when they joined.
constexpr float kRatioToValue = 0.0001f;
} // namespace

void KnockbackSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    if (auto* move = entity.GetComponent<TerrainMoveComponent>()) move->Pause(Pause::KNOCKBACK);
}

void KnockbackSystem::OnRemoveEntity(Entity& entity) {
    if (auto* move = entity.GetComponent<TerrainMoveComponent>()) move->Play(Pause::KNOCKBACK);
    ReactiveSystem::OnRemoveEntity(entity);
}

void KnockbackSystem::Reserve(size_t entities) {
    ReactiveSystem::Reserve(entities);
    _removeKnockbackGuids.reserve(entities);
}

void KnockbackSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) UpdateKnockback(*entities[i]);
    Entities& store = GetContexts().GetEntities();
    // Removal waits until the loop is over, so no component goes away while actors are still being
    // stepped. The guid is looked up again, and an entity no longer in the store is skipped.
    for (uint32_t guid : _removeKnockbackGuids)
        if (Entity* entity = store.FindEntity(guid)) entity->RemoveComponent<KnockbackComponent>();
    _removeKnockbackGuids.clear();
}

void KnockbackSystem::UpdateKnockback(Entity& entity) {
    auto* knockback = entity.GetComponent<KnockbackComponent>();
    auto* transform = entity.GetComponent<TransformComponent>();
    if (!knockback || !transform) return;
    const PathData* path = entity.GetContexts().Services().FindPathData(knockback->PathType);
    // A missing path counts as one without points, so it ends through the same branch as a
    // finished one.
    const size_t count = path ? path->Points.size() : 0;
    if (knockback->DeltaTick < 0 || static_cast<size_t>(knockback->DeltaTick) >= count) {
        // A path without a point (or already walked) moves nothing; the knockback ends after this pass.
        if (std::find(_removeKnockbackGuids.begin(), _removeKnockbackGuids.end(), entity.Guid()) ==
            _removeKnockbackGuids.end())
            _removeKnockbackGuids.push_back(entity.Guid());
        return;
    }
    const engine::Vector2 p = path->Points[static_cast<size_t>(knockback->DeltaTick)];
    const float value = static_cast<float>(knockback->KnockbackValue);
    // Path units are 1/10000 of the value: a point at x 5000 with value 200 gives 100.
    const engine::Vector2 a{p.x * kRatioToValue * value, p.y * kRatioToValue * value};
    // Points are measured from the start of the path, so only the difference is moved: after 100,
    // a point at 6000 scales to 120 and gives 20.
    const int32_t dx = CustomMath::RoundToInt(a.x - knockback->PrevPosition.x);
    const int32_t dy = CustomMath::RoundToInt(a.y - knockback->PrevPosition.y);
    const Vector2Int position = transform->Position();
    // Always backwards from the facing.
    const int64_t x = transform->Direction() == DIRECTION_TYPE::RIGHT ? int64_t{position.x} - dx
                                                                      : int64_t{position.x} + dx;
    // The y of this step's difference, not added to the current y.
    transform->SetPosition(static_cast<int32_t>(std::clamp<int64_t>(x, std::numeric_limits<int32_t>::min(),
                                                                    std::numeric_limits<int32_t>::max())),
                           dy);
    // Kept unrounded, so the next difference is taken from the exact point on the curve.
    knockback->PrevPosition = a;
    // With ten points, the step at index 9 raises the tick to 10 and ends the knockback in the
    // same pass, without an idle tick.
    if (static_cast<size_t>(knockback->AddDeltaTick()) >= count) _removeKnockbackGuids.push_back(entity.Guid());
}
