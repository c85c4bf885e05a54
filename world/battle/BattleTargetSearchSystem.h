// BattleTargetSearchSystem: Collects the enemies inside each search range (system slot BattleTargetSearch).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class BattleTargetSearchSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::BattleTargetSearch;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: collects the enemies inside each search range.
};
