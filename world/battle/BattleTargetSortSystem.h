// BattleTargetSortSystem: Sorts each team's actors by position every tick (system slot BattleTargetSort).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class BattleTargetSortSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::BattleTargetSort;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: sorts each team's actors by position every tick.
};
