// BattleTargetSortSystem: Sorts each team's actors by position every tick (system slot BattleTargetSort).
#pragma once

#include <vector>

#include "world/actors/ActorTypes.h"
#include "world/ecs/ReactiveSystem.h"

class BattleTargetSortSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::BattleTargetSort;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// That team's actors, front first, as of the last sort pass (callers read it and do not change it).
    const std::vector<Entity*>& FindBattleTargets(TEAM_TYPE team) const {
        (void)team;
        static const std::vector<Entity*> kNone;
        return kNone; // PENDING: the team's list kept by the sort pass.
    }
    // PENDING: sorts each team's actors by position every tick.
};
