// ProjectileMoveSystem: flies projectiles, ends their flight at their distance and carries a rush's enemies
// (system slot ProjectileMove).
#pragma once

#include <vector>

#include "world/ecs/ReactiveSystem.h"

class BattleTargetSortSystem;

/// Triggered by ProjectileMove. Moves along x only; the y stays where the fire bone put it.
class ProjectileMoveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::ProjectileMove;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    void Execute(const std::vector<Entity*>& entities) override;
    /// The move component goes: a rush releases what it carried.
    void OnRemoveEntity(Entity& entity) override;

private:
    void Move(Entity& entity);
    void Rush(Entity& entity);
    BattleTargetSortSystem* _sortSystem = nullptr;
};
