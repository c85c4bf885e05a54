// RushMoveSystem: the rush step, catching and carrying enemies, and the end of the rush.
#include "world/battle/RushMoveSystem.h"

#include <algorithm>
#include <limits>

#include "core/math/CustomMath.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BattleTargetSortSystem.h"
#include "world/battle/RushMoveComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/Systems.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/physics/TeamComponent.h"

namespace {

using Pause = TerrainMoveComponent::PAUSE_TYPE;
// Paired with the rush component's address to form the key of the delayed removal queued when the
// path ends.
constexpr uint32_t kRemoveRushAction = 1;

// An entity without an InfoComponent counts as alive.
bool IsDead(const Entity& entity) {
    const auto* info = entity.GetComponent<InfoComponent>();
    return info && info->IsDead();
}

// Positions are worked out in 64 bits and pinned here to the int32_t limits, so a far-out sum
// stops at the edge instead of wrapping to the other side.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// Puts a carried enemy just in front of the rusher, on the ground line.
void PlaceInFront(Entity& enemy, const BattleTargetComponent& enemyTarget, const TransformComponent& rusher,
                  const BattleTargetComponent& rusherTarget) {
    auto* transform = enemy.GetComponent<TransformComponent>();
    if (!transform) return;
    // The two radii are added so that the bodies touch without overlapping. With the rusher at x
    // 1000 and radii 50 and 30, the enemy stands at 1080 when the rusher faces right and at 920
    // when it faces left.
    const int64_t gap = int64_t{enemyTarget.RadiusSize} + rusherTarget.RadiusSize;
    const int64_t x = rusher.Direction() == DIRECTION_TYPE::RIGHT ? rusher.Position().x + gap
                                                                  : rusher.Position().x - gap;
    transform->SetPosition(Clamp32(x), 0);
}

// Lifts the RUSH_KNOCKBACK pause set at the catch. Handles that no longer resolve are skipped.
// Clearing the list makes a second call harmless, which matters because both the path's end and
// OnRemoveEntity call this.
void Release(RushMoveComponent& rush) {
    for (const EntityHandle& handle : rush.RushTargets)
        if (Entity* enemy = handle.Get())
            if (auto* move = enemy->GetComponent<TerrainMoveComponent>()) move->Play(Pause::RUSH_KNOCKBACK);
    rush.RushTargets.clear();
}

// Compares resolved entities, so a handle whose enemy is gone gives null and matches nobody.
bool IsCarried(const RushMoveComponent& rush, const Entity& enemy) {
    return std::any_of(rush.RushTargets.begin(), rush.RushTargets.end(),
                       [&](const EntityHandle& handle) { return handle.Get() == &enemy; });
}

} // namespace

void RushMoveSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    auto* rush = entity.GetComponent<RushMoveComponent>();
    // Each step is measured from this x, not from the previous position, so rounding does not
    // build up along the path.
    if (const auto* transform = entity.GetComponent<TransformComponent>(); rush && transform)
        rush->StartPositionX = transform->Position().x;
    if (auto* move = entity.GetComponent<TerrainMoveComponent>()) move->Pause(Pause::RUSH);
}

void RushMoveSystem::OnRemoveEntity(Entity& entity) {
    // A rush cut short by its stance's end must not leave the enemies it carries stopped for ever.
    if (auto* rush = entity.GetComponent<RushMoveComponent>()) Release(*rush);
    // Undoes the pause from OnAddEntity; the two must stay paired or the rusher would remain
    // stopped.
    if (auto* move = entity.GetComponent<TerrainMoveComponent>()) move->Play(Pause::RUSH);
    ReactiveSystem::OnRemoveEntity(entity);
}

void RushMoveSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) UpdateRushMove(*entities[i]);
}

void RushMoveSystem::UpdateRushMove(Entity& entity) {
    auto* rush = entity.GetComponent<RushMoveComponent>();
    auto* transform = entity.GetComponent<TransformComponent>();
    // A dead rusher returns before its tick is counted, so its path does not run out here; enemies
    // it still holds are freed by OnRemoveEntity.
    if (!rush || !transform || IsDead(entity)) return;
    const PathData* path = entity.GetContexts().Services().FindPathData(PATH_TYPE::RUSH);
    // A missing path counts as zero points: the rusher does not move, and the check at the bottom
    // ends the rush on its first counted tick.
    const size_t count = path ? path->Points.size() : 0;
    // DeltaTick equals the point count once the path has run out, and the component can outlive
    // that moment, so the index is checked before the read.
    if (count > 0 && rush->DeltaTick >= 0 && static_cast<size_t>(rush->DeltaTick) < count) {
        const engine::Vector2 p = path->Points[static_cast<size_t>(rush->DeltaTick)];
        // Path x is in 1/10000 of the rush distance. A point of 5000 with distance 300 gives 150,
        // so a rush begun at 1000 reaches 1150 facing right or 850 facing left.
        const int32_t offset = CustomMath::RoundToInt(p.x * 0.0001f * static_cast<float>(rush->Distance));
        const int64_t x = transform->Direction() == DIRECTION_TYPE::RIGHT ? int64_t{rush->StartPositionX} + offset
                                                                          : int64_t{rush->StartPositionX} - offset;
        transform->SetPosition(Clamp32(x), transform->Position().y);
    }

    if (!_battleTargetSortSystem)
        _battleTargetSortSystem = GetContexts().GetSystems().GetSystem<BattleTargetSortSystem>();
    const auto* team = entity.GetComponent<TeamComponent>();
    if (_battleTargetSortSystem && team) {
        const auto* rusherTarget = entity.GetComponent<BattleTargetComponent>();
        const std::vector<Entity*>& enemies = _battleTargetSortSystem->FindBattleTargets(team->EnemyTeam);
        for (size_t i = 0; i < enemies.size(); ++i) {
            Entity& enemy = *enemies[i];
            if (IsDead(enemy)) continue;
            const auto* enemyTarget = enemy.GetComponent<BattleTargetComponent>();
            // Tested before the validity and overlap checks, so a caught enemy follows the
            // rusher's new position every counted tick and cannot be caught, or paused, twice.
            if (IsCarried(*rush, enemy)) {
                if (enemyTarget && rusherTarget) PlaceInFront(enemy, *enemyTarget, *transform, *rusherTarget);
                continue;
            }
            // An actor the targeting does not know stops this tick of the rush (no tick is counted).
            if (!rusherTarget || !enemyTarget) return;
            const auto* enemyTransform = enemy.GetComponent<TransformComponent>();
            if (!enemyTarget->IsValid || !enemyTransform) continue;
            const int64_t ex = enemyTransform->Position().x;
            const int64_t rx = transform->Position().x;
            // Compares the edge of an enemy ahead with the rusher's centre; the rusher's own
            // radius plays no part. Facing right at 1000, an enemy of radius 50 at 1040 is caught
            // (990 < 1000), while one at 1060 is not (1010).
            const bool overlaps = transform->Direction() == DIRECTION_TYPE::RIGHT ? ex - enemyTarget->RadiusSize < rx
                                                                                  : rx < ex + enemyTarget->RadiusSize;
            if (!overlaps) continue;
            // The handle is stored along with the pause because Release only resumes enemies found
            // in this list.
            rush->RushTargets.push_back(enemy.Handle());
            if (auto* move = enemy.GetComponent<TerrainMoveComponent>()) move->Pause(Pause::RUSH_KNOCKBACK);
            PlaceInFront(enemy, *enemyTarget, *transform, *rusherTarget);
        }
    }

    // The counter goes up after the point was used. With 10 points the calls return 1 to 9 and go
    // on, and the tenth returns 10 and ends the rush with the last point applied. The max keeps a
    // negative counter from becoming a huge unsigned value.
    if (static_cast<size_t>(std::max(0, rush->AddDeltaTick())) < count) return;
    // Carried enemies are let go at once, without waiting for the delayed removal of the
    // component.
    Release(*rush);
    // The action runs a tick later, when the rusher may be gone, so it captures a handle and
    // resolves it again instead of keeping the reference.
    const EntityHandle rusher = entity.Handle();
    DelayActionManager::Instance().AddDelayAction(
        DelayActionKey::Of(rush, kRemoveRushAction),
        [rusher] {
            if (Entity* e = rusher.Get()) e->RemoveComponent<RushMoveComponent>();
        },
        1, rusher);
}
