// RushMoveSystem: moves rushing actors along the rush path, carrying caught enemies (system slot RushMove).
#pragma once

#include <vector>

#include "world/ecs/ReactiveSystem.h"

class BattleTargetSortSystem;

/// One path point per tick: the rusher moves to start + point x 0.0001 x distance in its facing; every living enemy
/// it overlaps is caught and carried just in front of it until the path ends, then walks again. A rusher that is
/// dead does nothing; the component is removed one tick after the path ends (or earlier by the stance's end).
class RushMoveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::RushMove;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// Records where the rush starts and pauses the rusher's walk for RUSH.
    void OnAddEntity(Entity& entity) override;
    /// Releases the rusher's RUSH pause, and the carried enemies that a cut-short rush still holds.
    void OnRemoveEntity(Entity& entity) override;
    void Execute(const std::vector<Entity*>& entities) override;
    /// One tick of one rush.
    void UpdateRushMove(Entity& entity);

private:
    BattleTargetSortSystem* _battleTargetSortSystem = nullptr;
};
