// AttackSystem: turns found enemies into basic-attack skill requests (system slot Attack).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "world/ecs/RowListSystem.h"

class BattleTargetComponent;

/// Triggered by BattleTarget. An actor with detected enemies asks for its basic-attack skill on them, at most the
/// skill's active_target_max of them: when more were found, those with the smallest signed offset (target x minus
/// attacker x) are kept, which for a left-facing attacker are the farthest (kept as the rules give it). Equal
/// offsets keep the order they were found in. The targets are consumed by the request.
class AttackSystem : public RowListSystem<const BattleTargetComponent*> {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Attack;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    /// Nothing when no member has targets; otherwise Update for every member, in the order they joined.
    void Execute(const std::vector<Entity*>& entities) override;
    void Update(Entity& entity);
    /// Lists the actor and binds its battle target to the count of armed members.
    void OnAddEntity(Entity& entity) override;
    void OnRemoveEntity(Entity& entity) override;
    /// Members holding enemy targets now.
    int32_t ArmedCount() const { return _armed; }
    /// Room for `entities` in the system's list and in its copy of a target list (each target is an entity).
    void Reserve(size_t entities) override;

private:
    /// A listed actor's battle target (the system's trigger component): a pass asks who holds targets without
    /// reading the actors.
    const BattleTargetComponent* MakeRow(Entity& entity) override;
    std::vector<uint32_t> _targets;
    std::vector<std::pair<int64_t, uint32_t>> _sortKeys;
    /// Kept by the members' battle targets (BattleTargetComponent::SetArmedCount).
    int32_t _armed = 0;
};
