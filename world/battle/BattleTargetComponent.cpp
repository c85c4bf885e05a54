// BattleTargetComponent: the team queries and the target list.
#include "world/battle/BattleTargetComponent.h"

#include <algorithm>
#include <utility>

#include "world/ecs/Entity.h"
#include "world/physics/Box2DComponent.h"

void BattleTargetComponent::RemoveEnemyTarget(uint32_t guid) {
    auto it = std::find(EnemyTargetGuids.begin(), EnemyTargetGuids.end(), guid);
    if (it == EnemyTargetGuids.end()) return;
    EnemyTargetGuids.erase(it);
    if (EnemyTargetGuids.empty() && _armedCount) --*_armedCount;
}

void BattleTargetComponent::SetArmedCount(int32_t* count) {
    if (HasEnemyTarget() && _armedCount) --*_armedCount;
    _armedCount = count;
    if (HasEnemyTarget() && _armedCount) ++*_armedCount;
}

namespace {
// Targets are found inside the physics step, many times a battle; room made when the actor joins (kept by a pooled
// component) spares the first finds of each actor an allocation in the middle of a tick.
constexpr size_t kReservedTargets = 16;
} // namespace

void BattleTargetComponent::OnAdd() {
    // A count bound during an earlier use is not this one's.
    _armedCount = nullptr;
    EnemyTargetGuids.clear();
    EnemyTargetGuids.reserve(kReservedTargets);
    _teams = nullptr;
    RadiusSize = 0;
    FrontlinePositionX = 0;
    IsValid = false;
    KeptDetectCircle = {};
}

void BattleTargetComponent::OnRemove() {
    const engine::ShapeId shape = std::exchange(KeptDetectCircle.shape, {});
    if (!shape) return;
    if (auto* body = GetEntity() ? GetEntity()->GetComponent<Box2DComponent>() : nullptr) body->RemoveCollider(shape);
}
