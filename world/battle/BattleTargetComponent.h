// BattleTargetComponent: an actor's place in targeting.
#pragma once

#include <cstdint>

#include "world/actors/ActorTypes.h"
#include "world/ecs/EntityComponent.h"
#include "world/ecs/InplaceFunction.h"

class Entity;

/// Pooled; resets itself in OnAdd.
class BattleTargetComponent : public EntityComponentOf<EntityComponentIds::BattleTarget> {
public:
    using FrontlineQuery = InplaceFunction<Entity*(TEAM_TYPE), 16>;

    /// The actor's body radius.
    int32_t RadiusSize = 0;
    /// A front line was computed.
    bool IsValid = false;

    /// The front actor of `team`, or nullptr (also before the query is bound).
    Entity* FindFrontlineBattleTarget(TEAM_TYPE team) {
        (void)team;
        return nullptr; // PENDING: the bound front-line query of the sort system.
    }
    void SetFindFrontlineBattleTarget(FrontlineQuery query) {
        (void)query; // PENDING: keep the query bound by the sort system.
    }
    // PENDING: the detected enemy targets, the front line, the team-list query and the reset on add.
};
